// The graphical boot menu that is shown in place of setup when POST asks for it.
#pragma once

namespace ovani {

/// Returns when the user chooses "Enter Setup", or when every boot has returned.
void RunBootMenuScreen();

}  // namespace ovani
