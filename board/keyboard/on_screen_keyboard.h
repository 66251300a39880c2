// The board's on-screen keyboard. It draws itself through the graphics output that the setup registers, reads the
// pointer that the setup hands it while the pointer is over it, and types through the board's key-code input.
#pragma once

#include <optional>

#include "include/key_record.h"
#include "platform/uefi/types.h"

namespace ovani::board {

[[nodiscard]] Status InstallOnScreenKeyboard();

/// Looks at the pointer, and gives the next key that a click on the keyboard typed. The key-code input asks for it
/// before it reads the real keyboard, so the keyboard reads its pointer as often as the setup reads its keys.
std::optional<KeyRecord> TakeOnScreenKey();

}  // namespace ovani::board
