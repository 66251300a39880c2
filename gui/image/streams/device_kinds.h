// The kinds of DeviceFile. Each function gives null when the device, which may be null, cannot supply what is asked.
#pragma once

#include "gui/image/streams/device_file.h"

namespace ovani {

struct ByteRange {
    uint64_t start = 0;
    uint64_t length = 0;  // 0 is all that follows
};

/// An empty path is the root directory.
std::unique_ptr<DeviceFile> OpenFileSystemFile(efi::Handle volume, std::u16string_view path, uint64_t mode);
/// The first file whose GUID begins like `name`, or that is called so.
std::unique_ptr<DeviceFile> OpenFirmwareFile(efi::Handle volume, std::u16string_view name, efi::SectionType section);
std::unique_ptr<DeviceFile> OpenWholeFirmwareVolume(efi::Handle volume);
std::unique_ptr<DeviceFile> OpenMemoryRange(ByteRange range);
std::unique_ptr<DeviceFile> OpenBlockRange(efi::Handle device, ByteRange range);
std::unique_ptr<DeviceFile> OpenLoadFileDevice(efi::Handle device);

}  // namespace ovani
