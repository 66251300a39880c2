// The board's fan controller: three banks of byte registers, through which each fan header is given its curve.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct FanControllerProtocol {
    static constexpr Guid kGuid = MakeGuid("6903637D-EDB3-4B98-A0C3-D4AC7E878BC3");

    efi::UnusedMember reserved[4];
    Status (*ReadRegister)(uint8_t bank, uint8_t reg, uint8_t* value);
    Status (*WriteRegister)(uint8_t bank, uint8_t reg, uint8_t value);
};

/// Installed without an interface, to ask the board to find each fan's smallest duty. The board answers while it is
/// being installed, by rewriting `FanCalibrateData` and `FanCalibrateFlag`.
struct FanOptimizeRequestProtocol {
    static constexpr Guid kGuid = MakeGuid("11E1E16E-6536-45B2-B4BD-1BD92C0516DC");
};

}  // namespace ovani
