// Console Control: switches the screen between text and graphics, and locks the keyboard.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

enum class ScreenMode : uint32_t { Text, Graphics };

struct ConsoleControlProtocol {
    static constexpr Guid kGuid = MakeGuid("F42F7782-012E-4C12-9956-49F94304F721");

    Status (*GetMode)(ConsoleControlProtocol* self, ScreenMode* mode, bool* graphicsExists, bool* stdInLocked);
    Status (*SetMode)(ConsoleControlProtocol* self, ScreenMode mode);
    /// No key is delivered until the same pass phrase is given to this function again.
    Status (*LockStdIn)(ConsoleControlProtocol* self, const char16_t* passPhrase);
};

}  // namespace efi
