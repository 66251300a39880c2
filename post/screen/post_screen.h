// The POST display before setup: waits for the consoles, chooses the logo screen or the text POST screen, polls the
// hot keys every half second, and serves the POST services' operations for messages, the cursor, the progress bar
// and text on the logo screen.
#pragma once

#include <vector>

#include "platform/uefi/graphics_output.h"

namespace ovani {

/// The last step of the driver's start-up.
Status RegisterConsoleNotifies();
/// Closes what `RegisterConsoleNotifies` opened, when the driver does not stay.
void UnregisterConsoleNotifies();

/// The start of the POST display. Runs once from the console notify; the flow and the browser may run it again.
void ShowSignOn();
/// The sign-on, unless it has run: a second one would undo what the user chose on the first, such as Tab.
void EnsureSignOn();
void ShowTextPostScreen();
/// Tab, a prompt or the platform: the logo gives way to the text POST screen.
void LeaveLogoScreen();

void StartHotKeyPollTimer();
void CloseHotKeyPollTimer();

/// The text limits of POST messages, and the start of the message area.
void ResetPostText();

/// The graphics screen, while the logo shows, for a prompt that draws over it.
struct SavedGopScreen {
    std::vector<efi::BltPixel> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};
SavedGopScreen SaveGopScreen();
void RestoreGopScreen(SavedGopScreen saved);

/// Fills the version into string 4 of the driver's package in every language.
void UpdateVersionStringPerLanguage();

// The operations of PostServicesProtocol, with its arguments.
Status PostMessageShow(const char16_t* text);
Status PostMessageShowRaw(const char16_t* text, uint64_t option);
Status PostStringImageShow(const char16_t* text, int64_t x, int64_t y, uint32_t placement, uint32_t foreground,
                           uint32_t background);
Status PostScreenRestore();
Status PostCursorSet(uint64_t column, uint64_t row);
Status PostCursorGet(uint64_t* column, uint64_t* row);
Status PostProgressInit(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps);
Status PostProgressStep();

}  // namespace ovani
