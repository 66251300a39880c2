// The board's functions around a boot and a reset: another try of a legacy group, the operating system's boot manager
// started directly, the count of saves, and the drives' settings preservation turned off before a reset.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// Hook 0xFFFF000A: a legacy option whose group has more devices is booted again, once for each further device.
void RepeatLegacyBootForGroup();
/// Hook 0xFFFF000B: when the platform asks for it, the boot manager of the operating system starts from the first
/// fixed volume that has it.
void BootWindowsBootManagerDirect();
/// Hook 0xFFFF000D.
Status CountSetupUpdates();
/// Hook 0xFFFF001E: drives whose security is on but not locked would otherwise keep their settings over the reset.
void DisableDriveSettingsPreservation();

inline constexpr size_t kAtaCommandBlockSize = 49;

/// The platform's SATA bus: the devices it found and the way to send one of them a command without data.
struct SataBusProtocol {
    static constexpr Guid kGuid = MakeGuid("B2FA4764-3B6E-43D3-91DF-87D15A3E5668");

    struct Device {
        uint16_t identify[256];  // the drive's IDENTIFY DEVICE data
    };
    uint64_t deviceCount;
    Device* devices;
    Status (*ExecuteNonData)(SataBusProtocol* self, Device* device, const uint8_t* commandBlock);
};

/// The platform's calls at setup entry and around the operating system's boot manager.
struct PlatformSetupHookProtocol {
    static constexpr Guid kGuid = MakeGuid("473A2909-ED0E-4A61-8792-DC3383C8C01A");
    /// The buffer that `GetBootManagerDirectory` fills: a mode byte, then a UCS-2 directory name.
    static constexpr size_t kDirectoryBufferSize = 256;
    static constexpr uint8_t kBootDirectly = 1;

    Status (*Reserved)();
    Status (*OnSetupEntry)();
    bool (*BootBootManagerDirectly)();
    Status (*GetBootManagerDirectory)(uint8_t* buffer);
};

}  // namespace ovani
