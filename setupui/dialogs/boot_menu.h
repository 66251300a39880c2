// The boot menu inside setup: the enabled boot entries, of which the chosen one is booted at once.
#pragma once

namespace ovani {

/// Without any boot entry a message box says so.
void OpenBootMenuPopup();

/// F8, which acts in the easy mode of a board that has not taken it out.
void OnBootMenuHotKey();

}  // namespace ovani
