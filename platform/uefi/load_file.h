// Load File: a device that produces a file without having a file system.
#pragma once

#include "platform/uefi/device_path.h"

namespace efi {

struct LoadFileProtocol {
    static constexpr Guid kGuid = MakeGuid("56EC3091-954C-11D2-8E3F-00A0C969723B");

    Status (*LoadFile)(LoadFileProtocol* self, const DevicePath* path, bool bootPolicy, size_t* size, void* buffer);
};

}  // namespace efi
