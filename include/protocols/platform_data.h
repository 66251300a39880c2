// What the board found out about its processor and memory.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct PlatformDataProtocol {
    static constexpr Guid kGuid = MakeGuid("C95F8BD2-6C07-488D-95D3-603597ACFABF");

    uint32_t processorMegahertz;
    uint32_t baseClockTenths;  // of a megahertz
    uint32_t ratioThousandths;
    uint32_t dramMegahertz;
    uint32_t memoryMegabytes;
};

struct ProcessorRecord {
    uint64_t reserved[2];
    const char* brand;
};

struct ProcessorNameProtocol {
    static constexpr Guid kGuid = MakeGuid("F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF");

    Status (*GetProcessor)(ProcessorNameProtocol* self, size_t number, const ProcessorRecord** record);
};

}  // namespace ovani
