// The registers of the board's embedded controller.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

enum class BoardRegister : uint16_t {
    /// What the processor's sensor reads above the true temperature, in degrees.
    TemperatureOffset = 0x8290,
    /// The generation code of the processor in bits 0 to 3.
    ChipsetStatus = 0x83B0,
};

struct BoardRegisterProtocol {
    static constexpr Guid kGuid = MakeGuid("9851740C-22E0-440D-9090-EF2D71C251C9");

    efi::UnusedMember reserved1;
    Status (*Read)(BoardRegisterProtocol* self, BoardRegister number, uint8_t* value);
    efi::UnusedMember reserved2[2];
    /// Succeeds when the controller is ready.
    Status (*GetStatus)(BoardRegisterProtocol* self, uint16_t* status);
};

}  // namespace ovani
