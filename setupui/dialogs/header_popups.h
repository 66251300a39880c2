// The two small lists that drop from buttons of the header: the language, and the board's lighting.
#pragma once

namespace ovani {

class ItemNode;

void ShowLanguagePopup(ItemNode& button);
/// Empty on a board without the setting.
void ShowLedPopup(ItemNode& button);

/// F4, on the Advanced-mode frame and in the easy mode.
void OnLedKey();

}  // namespace ovani
