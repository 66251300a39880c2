// Names for devices that have none of their own, made from their device paths.
#pragma once

#include <span>

#include "platform/base/device_path.h"
#include "platform/uefi/legacy_bios.h"

namespace ovani {

/// How a legacy device is attached: "SATA 1", "USB 3".
std::optional<std::u16string> GetConnectionName(efi::Handle device, uint16_t bbsIndex,
                                                std::span<const efi::HddInfo> drives);

std::u16string ShortDevicePathText(const DevicePath& path);

/// The description of an option that starts with a partition, followed by the connector and model of its drive.
std::optional<std::u16string> DecorateBootOptionName(const DevicePath& path, std::u16string_view description);

/// Does that to every boot option. Runs once, when setup is entered.
void DecorateBootOptionNames();

}  // namespace ovani
