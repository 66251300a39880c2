// Reaching the update driver that a firmware image carries: finding the image in a capsule, checking its signature,
// starting its driver, and having the driver check and write it. Nothing here shows anything.
#pragma once

#include <optional>
#include <string>

#include "include/protocols/flash_update.h"
#include "platform/base/bytes.h"

namespace ovani {

/// The capsule that the platform handed over for the flash-update boot mode.
std::optional<ByteSpan> FindFlashCapsule();

/// The firmware volumes behind a capsule header, or the whole image when it has none that fits.
ByteSpan ImageBehindCapsuleHeader(ByteSpan image);

/// Checks the signature of `image` with the board's verifier, then starts the driver found in those same bytes, in
/// place of the one that served before. SecurityViolation when the board has no verifier or the signature fails.
[[nodiscard]] Status StartUpdateDriverFromImage(ByteSpan image);

FlashUpdateProtocol* LocateFlashUpdate();

/// Unsupported when the driver rejects the image.
[[nodiscard]] Status CheckBiosImage(ByteSpan image, FlashUpdateProtocol& driver);

/// What the flash utility does while the driver writes.
struct FlashProgress {
    /// Before the first block, with the amount that will be counted down.
    void (*begin)(uint32_t total) = nullptr;
    /// With the amount done so far, never above the total.
    void (*advance)(uint32_t done) = nullptr;
};

/// Runs the update. On failure `error` holds the driver's text.
[[nodiscard]] Status FlashBiosImage(ByteSpan image, const FlashProgress& progress, std::u16string& error);

}  // namespace ovani
