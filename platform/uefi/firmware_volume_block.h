// Firmware Volume Block: where a firmware volume lies in memory, and the blocks that it is made of.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct FirmwareVolumeBlockProtocol {
    static constexpr Guid kGuid = MakeGuid("8F644FA9-E850-4DB1-9CE2-0B44698E8DA4");

    UnusedMember GetAttributes;
    UnusedMember SetAttributes;
    Status (*GetPhysicalAddress)(FirmwareVolumeBlockProtocol* self, PhysicalAddress* address);
    /// `*blocks` counts the blocks of this size from `lba` on. Fails past the last block.
    Status (*GetBlockSize)(FirmwareVolumeBlockProtocol* self, Lba lba, size_t* blockSize, size_t* blocks);
    UnusedMember Read;
    UnusedMember Write;
    UnusedMember EraseBlocks;
    Handle parentHandle;
};

}  // namespace efi
