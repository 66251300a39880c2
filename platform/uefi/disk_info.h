// Disk Info: what a drive says about itself, and where it is attached.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct DiskInfoProtocol {
    static constexpr Guid kGuid = MakeGuid("D432A67F-14DC-484B-B3BB-3F0291849327");

    Guid interface;
    Status (*Inquiry)(DiskInfoProtocol* self, void* data, uint32_t* size);
    Status (*Identify)(DiskInfoProtocol* self, void* data, uint32_t* size);
    UnusedMember SenseData;
    /// On an AHCI controller the channel is the port.
    Status (*WhichIde)(DiskInfoProtocol* self, uint32_t* channel, uint32_t* device);
};

}  // namespace efi
