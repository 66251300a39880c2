// The graphical message box. It waits for the user and then returns to the page or dialog that was in front.
#pragma once

#include <functional>
#include <string_view>

#include "include/box_type.h"
#include "include/message_descriptor.h"
#include "platform/uefi/types.h"

namespace ovani {

// `type` is Ok or YesNo; any other gives "Ok" and "Cancel". The result is kFirstButton, or kSecondButton as for Esc.
uint8_t ShowGuiMessageBox(std::u16string_view title, std::u16string_view text, BoxType type = BoxType::Ok);
uint8_t ShowGuiMessageBox(const MessageDescriptor& message, BoxType type = BoxType::Ok);
uint8_t ShowGuiMessageBoxText(StringId title, std::u16string_view text, BoxType type = BoxType::Ok);
uint8_t ShowGuiMessageBoxTokens(StringId title, StringId text, BoxType type = BoxType::Ok);

/// `PostMessageBox` while setup runs.
Status ShowGuiMessageBoxStrings(const char16_t* title, const char16_t* text, BoxType type, uint8_t* button);

/// The same box with "Ok" and "Cancel", for a caller that cannot wait: it shows the box and returns. Either answer
/// goes back to the current page, and then its function runs, if it has one.
void ShowConfirmation(const MessageDescriptor& question, std::function<void()> onOk = {},
                      std::function<void()> onCancel = {});

}  // namespace ovani
