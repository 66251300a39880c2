// Simple Pointer: a mouse that reports relative movement.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct SimplePointerState {
    int32_t relativeX;
    int32_t relativeY;
    int32_t relativeZ;
    bool leftButton;
    bool rightButton;
};

struct SimplePointerMode {
    uint64_t resolutionX;
    uint64_t resolutionY;
    uint64_t resolutionZ;
    bool leftButton;
    bool rightButton;
};

struct SimplePointerProtocol {
    static constexpr Guid kGuid = MakeGuid("31878C87-0B75-11D5-9A4F-0090273FC14D");

    Status (*Reset)(SimplePointerProtocol* self, bool extendedVerification);
    Status (*GetState)(SimplePointerProtocol* self, SimplePointerState* state);
    Event waitForInput;
    SimplePointerMode* mode;
};

}  // namespace efi
