// Hand-off blocks: what the phases before DXE left for it.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

inline constexpr Guid kHobListGuid = MakeGuid("7739F24C-93D7-11D4-9A3A-0090273FC14D");

enum class HobType : uint16_t { Handoff = 0x0001, GuidExtension = 0x0004, Capsule = 0x000B, EndOfList = 0xFFFF };
enum class BootMode : uint32_t { FullConfiguration = 0x00, FlashUpdate = 0x12, Recovery = 0x20 };

struct HobHeader {
    HobType type;
    uint16_t length;
    uint32_t reserved;
};

/// The first block of the list.
struct HandoffHob {
    static constexpr HobType kType = HobType::Handoff;

    HobHeader header;
    uint32_t version;
    BootMode bootMode;
    PhysicalAddress memoryTop;
    PhysicalAddress memoryBottom;
    PhysicalAddress freeMemoryTop;
    PhysicalAddress freeMemoryBottom;
    PhysicalAddress endOfHobList;
};

struct CapsuleHob {
    static constexpr HobType kType = HobType::Capsule;

    HobHeader header;
    PhysicalAddress baseAddress;
    uint64_t length;
};

}  // namespace efi
