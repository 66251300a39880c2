// Where the board found its chipset on the PCI Express bus.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct ChipsetRecord {
    static constexpr uint8_t kNoBridge = 0xFF;

    uint8_t reserved[29];
    /// The processor's root port: 0 to 4 are functions 1 to 5 of device 2, and 5 to 7 functions 1 to 3 of device 1.
    uint8_t bridge;
};

struct ChipsetTopologyProtocol {
    static constexpr Guid kGuid = MakeGuid("DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB");

    uint64_t reserved[3];
    const ChipsetRecord* chipset;
};

}  // namespace ovani
