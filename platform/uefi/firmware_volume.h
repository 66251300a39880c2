// Firmware volumes: their header, and the Firmware Volume 2 protocol that reads their files and sections.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

enum class FvFileType : uint8_t {
    All = 0x00,
    Raw = 0x01,
    Freeform = 0x02,
    Driver = 0x07,
    Application = 0x09,
    VolumeImage = 0x0B,
    Pad = 0xF0
};

enum class SectionType : uint8_t {
    All = 0x00,
    Compression = 0x01,
    GuidDefined = 0x02,
    Pe32 = 0x10,
    DxeDependency = 0x13,
    Version = 0x14,
    UserInterface = 0x15,
    VolumeImage = 0x17,
    FreeformSubtypeGuid = 0x18,
    Raw = 0x19,
};

inline constexpr Guid kFirmwareFileSystem2Guid = MakeGuid("8C8CE578-8A3D-4F1C-9935-896185C32DD3");
inline constexpr Guid kLzmaSectionGuid = MakeGuid("EE4E5898-3914-4259-9D6E-DC7BD79403CF");

/// The block map follows.
struct FirmwareVolumeHeader {
    static constexpr uint32_t kSignature = 0x4856465F;  // "_FVH"

    uint8_t zeroVector[16];
    Guid fileSystemGuid;
    uint64_t length;
    uint32_t signature;
    uint32_t attributes;
    uint16_t headerLength;
    uint16_t checksum;
    uint16_t extHeaderOffset;
    uint8_t reserved;
    uint8_t revision;
} __attribute__((packed));
static_assert(sizeof(FirmwareVolumeHeader) == 56);

struct FirmwareVolume2Protocol {
    static constexpr Guid kGuid = MakeGuid("220E73B6-6BDB-4413-8405-B974B108619A");

    UnusedMember GetVolumeAttributes;
    UnusedMember SetVolumeAttributes;
    /// With `*buffer` null, these two allocate a pool buffer that the caller frees.
    Status (*ReadFile)(FirmwareVolume2Protocol* self, const Guid* name, void** buffer, size_t* size,
                       FvFileType* foundType, uint32_t* attributes, uint32_t* authenticationStatus);
    Status (*ReadSection)(FirmwareVolume2Protocol* self, const Guid* name, SectionType type, size_t instance,
                          void** buffer, size_t* size, uint32_t* authenticationStatus);
    UnusedMember WriteFile;
    Status (*GetNextFile)(FirmwareVolume2Protocol* self, void* key, FvFileType* type, Guid* name, uint32_t* attributes,
                          size_t* size);
    uint32_t keySize;
    Handle parentHandle;
    UnusedMember GetInfo;
    UnusedMember SetInfo;
};

}  // namespace efi
