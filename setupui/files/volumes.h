// The file systems that the platform has, under the short names "fs0:\", "fs1:\" and so on. A volume keeps its name
// only until the list is loaded again, which every feature does when it opens.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

namespace ovani {

struct Volume {
    efi::Handle handle = nullptr;
    bool onUsb = false;
    /// Also the path of the root folder.
    std::u16string name;
    /// For lists only: "fs1:\ [120 MB]", or, counting only the volumes on USB, "fs0:\ [USB 120 MB]".
    std::u16string sizedName;
    std::u16string usbSizedName;
};

struct VolumeList {
    /// In the platform's order.
    std::vector<Volume> all;

    std::vector<Volume> OnUsb() const;
};

VolumeList EnumerateVolumes();

/// The list that was loaded last.
const VolumeList& Volumes();
/// Unsupported when there is no volume.
Status LoadVolumeList();
void FreeVolumeList();

/// The 3 of "fs3:\folder\file"; nothing for a number beyond 64 bits.
std::optional<uint64_t> ParseVolumeIndex(std::u16string_view path);

}  // namespace ovani
