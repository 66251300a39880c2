// Tells the user something in whichever box is current: the text one, or the graphical one while setup runs.
#pragma once

#include <string>

namespace ovani {

/// Waits for "Ok". False when there are no POST services to show it.
bool ShowNotice(const std::u16string& title, const std::u16string& text);

}  // namespace ovani
