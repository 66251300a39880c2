// PCI I/O: one function of a PCI device.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

enum class PciIoWidth : uint32_t { Uint8, Uint16, Uint32, Uint64 };

struct PciIoProtocol {
    static constexpr Guid kGuid = MakeGuid("4CF5B200-68B8-4CA5-9EEC-B23E3F50029A");

    UnusedMember PollMem;
    UnusedMember PollIo;
    UnusedMember MemRead;
    UnusedMember MemWrite;
    UnusedMember IoRead;
    UnusedMember IoWrite;
    Status (*PciRead)(PciIoProtocol* self, PciIoWidth width, uint32_t offset, size_t count, void* buffer);
    UnusedMember PciWrite;
    UnusedMember CopyMem;
    UnusedMember Map;
    UnusedMember Unmap;
    UnusedMember AllocateBuffer;
    UnusedMember FreeBuffer;
    UnusedMember Flush;
    Status (*GetLocation)(PciIoProtocol* self, size_t* segment, size_t* bus, size_t* device, size_t* function);
};

}  // namespace efi
