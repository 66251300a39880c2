// What the board's update driver does with a capsule: check it whole, then write its firmware volume over the ROM
// drive. The driver's entry point (driver/main.cpp) publishes this as the flash update protocol.
#pragma once

#include <string>

#include "include/firmware_identity.h"
#include "include/protocols/image_verification.h"
#include "platform/base/bytes.h"
#include "platform/uefi/block_io.h"

namespace ovani::board {

/// The ROM is written in pieces of this size; the driver's counter counts them.
inline constexpr size_t kRomWriteChunk = 64 * 1024;

struct CapsuleCheck {
    /// Empty when the capsule is good.
    std::string error;
    FirmwareIdentity identity{};
    /// The firmware volume to be written.
    ByteSpan volume;
};

/// The capsule starts at `capsule`, and its header says how long it is. `verifier` checks its signature, and the
/// model must be that of `running`; the volume must fit a drive of `romSize` bytes.
CapsuleCheck CheckCapsule(const void* capsule, const ImageVerificationProtocol* verifier,
                          const FirmwareIdentity& running, uint64_t romSize);

/// The number of pieces that `WriteRom` writes to a drive of that size.
uint32_t RomWriteCount(const efi::BlockIoProtocol& drive);

/// Writes `volume` from block 0 and erases the rest of the drive, calling `written` after each piece. Empty on
/// success, else why it failed.
std::string WriteRom(efi::BlockIoProtocol& drive, ByteSpan volume, void (*written)(void* context), void* context);

}  // namespace ovani::board
