// The Legacy BIOS protocol of a compatibility support module, and its table of boot devices (BBS).
#pragma once

#include "platform/uefi/device_path.h"

namespace efi {

inline constexpr uint16_t kBbsFloppy = 1;
inline constexpr uint16_t kBbsHardDisk = 2;
inline constexpr uint16_t kBbsCdRom = 3;
inline constexpr uint16_t kBbsUsb = 5;
inline constexpr uint16_t kBbsEmbeddedNetwork = 6;
inline constexpr uint16_t kBbsBev = 0x80;

/// Boot priorities with a meaning of their own. Of all others, the smallest boots first.
inline constexpr uint16_t kBbsIgnore = 0xFFFC;
inline constexpr uint16_t kBbsLowestPriority = 0xFFFD;
inline constexpr uint16_t kBbsUnprioritized = 0xFFFE;
inline constexpr uint16_t kBbsDoNotBoot = 0xFFFF;

struct RealModePointer {
    uint16_t offset;
    uint16_t segment;
} __attribute__((packed));

struct BbsEntry {
    uint16_t bootPriority;
    uint32_t bus;
    uint32_t device;
    uint32_t function;
    uint8_t deviceClass;
    uint8_t subClass;
    RealModePointer manufacturer;
    uint16_t deviceType;
    uint16_t statusFlags;
    RealModePointer bootHandler;
    RealModePointer description;
    uint32_t initPerReserved;
    RealModePointer irq13Handler;
    RealModePointer irq18Handler;
    RealModePointer irq19Handler;
    RealModePointer irq40Handler;
    uint8_t assignedDriveNumber;
    RealModePointer irq41Handler;
    RealModePointer irq46Handler;
    Handle handle;  // the platform keeps the device's handle in the two vendor fields
} __attribute__((packed));
static_assert(sizeof(BbsEntry) == 69);
static_assert(offsetof(BbsEntry, description) == 28 && offsetof(BbsEntry, assignedDriveNumber) == 52);

/// One ATA channel with its two drives.
struct HddInfo {
    uint16_t status;
    uint32_t bus;
    uint32_t device;
    uint32_t function;
    uint16_t commandBaseAddress;
    uint16_t controlBaseAddress;
    uint16_t busMasterAddress;
    uint8_t irq;
    uint16_t identifyDrive[2][256];
} __attribute__((packed));
static_assert(sizeof(HddInfo) == 1045);

struct LegacyBiosProtocol {
    static constexpr Guid kGuid = MakeGuid("DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D");

    UnusedMember Int86;
    UnusedMember FarCall86;
    UnusedMember CheckPciRom;
    UnusedMember InstallPciRom;
    Status (*LegacyBoot)(LegacyBiosProtocol* self, const DevicePath* bootOption, uint32_t optionsSize, void* options);
    UnusedMember UpdateKeyboardLedStatus;
    Status (*GetBbsInfo)(LegacyBiosProtocol* self, uint16_t* hddCount, HddInfo** hddInfo, uint16_t* bbsCount,
                         BbsEntry** bbsTable);
};

}  // namespace efi
