// The modal dialog that asks for one line of text.
#pragma once

#include <optional>
#include <string>

#include "include/message_descriptor.h"

namespace ovani {

/// None when the user cancels.
std::optional<std::u16string> AskForText(std::u16string_view title, std::u16string_view prompt,
                                         std::u16string_view initial, uint16_t maximumLength);

/// The same for other drivers; without `strings` the dialog has its own title and prompt. `size` counts the buffer's
/// characters with the terminator, which is always written: at most `size` - 1 can be typed.
void ShowEditBox(efi::HiiHandle strings, StringId title, StringId prompt, char16_t* buffer, uint64_t size);

}  // namespace ovani
