// Sections of the files in firmware volumes.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/firmware_volume.h"

namespace ovani {

std::optional<Bytes> ReadFirmwareSection(efi::FirmwareVolume2Protocol& volume, const Guid& file, efi::SectionType type,
                                         size_t instance = 0);

/// From the first volume that has it.
std::optional<Bytes> ReadFirmwareSection(const Guid& file, efi::SectionType type, size_t instance = 0);

/// The data of the freeform section with this sub-type GUID in the file from which `image` was loaded.
std::optional<Bytes> ReadOwnFreeformSection(efi::Handle image, const Guid& subType);

}  // namespace ovani
