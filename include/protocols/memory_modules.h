// The memory modules in the board's slots, and the overclocking profiles that they offer.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct DimmRecord {
    char16_t part[52];  // without a terminator when it is full
    uint64_t megabytes;
    uint64_t megahertz;
};
static_assert(offsetof(DimmRecord, megabytes) == 104 && offsetof(DimmRecord, megahertz) == 112);

struct DimmInfoProtocol {
    static constexpr Guid kGuid = MakeGuid("2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7");

    /// Slots count from 0 in the order A1, A2, B1, B2. Fails for an empty one.
    Status (*GetDimm)(uint8_t slot, DimmRecord* record);
};

enum class MemoryProfiles : uint8_t { None = 0, First = 1, Second = 2, Both = 3 };

/// A selection counts through the profiles that are available. The one behind the last is "Disabled".
struct MemoryProfileProtocol {
    static constexpr Guid kGuid = MakeGuid("20E28787-DF32-4BDA-B7E7-CBBDA3371EF8");
    static constexpr uint8_t kNoSelection = 0xFF;

    MemoryProfiles (*GetAvailable)();
    void (*Select)(uint8_t selection);
    void (*GetSelection)(uint8_t* selection);
    /// Of the selected profile.
    char16_t description[64];
};
static_assert(offsetof(MemoryProfileProtocol, description) == 24);

}  // namespace ovani
