// The board's check of a firmware capsule against the keys with which its maker signs releases. Nothing from a
// capsule is started or written before this has passed over exactly the bytes that are then used.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct ImageVerificationProtocol {
    static constexpr Guid kGuid = MakeGuid("5D1C8A3E-7B42-4F96-A0E3-19C6B8D2F471");
    /// Larger than any ROM that the board takes, so that a forged size cannot make the hash run long. Nothing larger
    /// is verified, so nothing larger is worth downloading or unpacking either.
    static constexpr uint64_t kLargestCapsule = 32 << 20;

    /// Success when `capsule` is a whole `FirmwareCapsuleHeader` capsule that a key of the board signed; otherwise
    /// SecurityViolation, or InvalidParameter when it is not a capsule at all.
    Status (*Verify)(const ImageVerificationProtocol* self, const void* capsule, uint64_t size);
};

}  // namespace ovani
