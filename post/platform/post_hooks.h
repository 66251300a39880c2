// The board's functions around POST and boot that hang on the numbered hooks: the prompt switch, a pending platform
// reset, the console-ready signal, the platform's own calls around a boot and the CMOS flag.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr Guid kConsoleReadyGroup = MakeGuid("1BB13967-8B24-411B-9828-18D285A9CC4D");

/// Hook 0xFFFF0001: the board switch may hide the prompt that the logo drawer printed.
void HidePostPromptText();
void HidePostPromptImage();
/// Hook 0xFFFF0001: does not return when the platform has asked for a reset.
void ResetIfRequested();
/// Hooks 0xFFFF0001 and 0xFFFF0023.
void SignalConsoleReadyGroup();
/// Hook 0xFFFF0008.
void CallPlatformKeyHook();
/// Hooks 0xFFFF000B and 0xFFFF000C.
void CallPlatformBootHook();
void CallPlatformBootReturnHook();
/// Hook 0xFFFF001E.
void ClearCmosFlagBeforeReset();
/// Hook 0xFFFF000B: the ACPI and SMBIOS entry points get a copy in the legacy BIOS region. NotFound without ACPI.
Status CopyTablesToLegacyRegion();
/// Hook 0xFFFF0009: the copy of the ACPI entry point is wiped again while CSM is on.
void ClearLegacyRegion();

}  // namespace ovani
