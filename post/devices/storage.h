// Drives: their size, their model, and the board connector that they are plugged into.
#pragma once

#include "platform/base/device_path.h"

namespace ovani {

/// The node with which the platform names a drive of the Legacy BIOS.
inline constexpr efi::DevicePathKind kLegacyDriveNode{efi::DevicePathType::Bbs, 9};

/// The drive that holds a partition; any other handle itself.
efi::Handle FindWholeDiskHandle(efi::Handle handle);

/// " (476940MB) " for a path that leads over a storage bus to a drive with a medium.
std::optional<std::u16string> DeviceSizeText(const DevicePath& path);

/// Empty when no driver names the drive.
std::u16string GetDiskModelName(efi::Handle handle);

/// Connectors count from 0 for SATA6G_1. This one is also the M.2 socket.
inline constexpr uint16_t kM2Connector = 6;

std::optional<uint16_t> GetStorageConnector(efi::Handle disk);

}  // namespace ovani
