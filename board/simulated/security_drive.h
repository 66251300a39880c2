// A SATA drive with the ATA security feature, as the board's security driver would announce it. It keeps its user
// and master passwords in a variable of its own, which stands for the drive's own memory and is never readable at
// run time; with a user password it starts locked at every power-on.
#pragma once

#include <array>

#include "include/protocols/hdd_security.h"
#include "platform/uefi/runtime_services.h"

namespace ovani::board {

#pragma pack(push, 1)
struct SecurityDriveState {
    static constexpr char16_t kName[] = u"SimulatedDriveSecurity";
    static constexpr Guid kGuid = MakeGuid("5E3A9C27-1B84-4F60-A2D9-7C81E0B4F513");
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;

    std::array<uint8_t, kHddPasswordBytes> user;
    std::array<uint8_t, kHddPasswordBytes> master;
};
#pragma pack(pop)

/// Installs the drive on a handle of its own and announces it.
Status InstallSecurityDrive();

}  // namespace ovani::board
