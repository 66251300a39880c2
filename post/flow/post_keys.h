// The keys that count during POST: DEL, F2 and '.' for setup, F8 for the boot menu, the boot options' own hot keys,
// and Tab, which leaves the logo screen.
#pragma once

#include <optional>

#include "platform/uefi/types.h"

namespace ovani {

/// Hook 0xFFFF0008: handles one key of each burst that waits, until a request is set.
void CheckPostHotKeys();

/// The boot option of the hot key that was pressed.
std::optional<uint16_t>& ChosenHotKeyOption();

/// Hook 0xFFFF0005.
Status InstallSetupStatusProtocol();
/// When the driver does not stay: other drivers must not call into it.
void UninstallSetupStatusProtocol();

/// The platform's password policy, null when it has none: byte 0 zero, or byte 0x45 one, asks the POST password.
const void* PasswordPolicy();

}  // namespace ovani
