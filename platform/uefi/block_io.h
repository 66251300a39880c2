// Block I/O and Disk I/O: drives by block and by byte.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct BlockIoMedia {
    uint32_t mediaId;
    bool removableMedia;
    bool mediaPresent;
    bool logicalPartition;
    bool readOnly;
    bool writeCaching;
    uint32_t blockSize;
    uint32_t ioAlign;
    Lba lastBlock;
};

struct BlockIoProtocol {
    static constexpr Guid kGuid = MakeGuid("964E5B21-6459-11D2-8E39-00A0C969723B");

    uint64_t revision;
    BlockIoMedia* media;
    Status (*Reset)(BlockIoProtocol* self, bool extendedVerification);
    Status (*ReadBlocks)(BlockIoProtocol* self, uint32_t mediaId, Lba lba, size_t size, void* buffer);
    Status (*WriteBlocks)(BlockIoProtocol* self, uint32_t mediaId, Lba lba, size_t size, const void* buffer);
    Status (*FlushBlocks)(BlockIoProtocol* self);
};

struct DiskIoProtocol {
    static constexpr Guid kGuid = MakeGuid("CE345171-BA0B-11D2-8E4F-00A0C969723B");

    uint64_t revision;
    Status (*ReadDisk)(DiskIoProtocol* self, uint32_t mediaId, uint64_t offset, size_t size, void* buffer);
    Status (*WriteDisk)(DiskIoProtocol* self, uint32_t mediaId, uint64_t offset, size_t size, const void* buffer);
};

}  // namespace efi
