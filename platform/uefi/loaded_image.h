// Loaded Image: where an image came from and what it was given.
#pragma once

#include "platform/uefi/boot_services.h"

namespace efi {

struct SystemTable;

struct LoadedImageProtocol {
    static constexpr Guid kGuid = MakeGuid("5B1B31A1-9562-11D2-8E3F-00A0C969723B");

    uint32_t revision;
    Handle parentHandle;
    SystemTable* systemTable;
    Handle deviceHandle;
    const DevicePath* filePath;
    void* reserved;
    uint32_t loadOptionsSize;
    void* loadOptions;
    void* imageBase;
    uint64_t imageSize;
    MemoryType imageCodeType;
    MemoryType imageDataType;
    Status (*Unload)(Handle image);
};
static_assert(sizeof(LoadedImageProtocol) == 96);

}  // namespace efi
