// Boot options may name their device by what it is instead of where it is. These functions find such a device.
#pragma once

#include "platform/base/device_path.h"

namespace ovani {

bool StartsWithNode(const DevicePath& path, efi::DevicePathKind kind);

/// For a path that starts with a partition: the full path, if a drive has that partition.
std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path);

/// For a path that starts with a USB class or a USB serial number: a file system of such a device from which the
/// removable-media boot file can be loaded, or null.
efi::Handle FindUsbBootHandle(const DevicePath& path);

/// Loads an image with the boot policy. An image that Secure Boot refuses is not left behind.
Status LoadBootImage(const DevicePath& path, efi::Handle& image);

}  // namespace ovani
