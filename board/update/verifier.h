// The board's verifier of firmware capsules: an RSA signature over SHA-256, checked against the public key with which
// the board's maker signs releases. The key is a build setting; only its public half is in the firmware.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani::board {

/// The layout of the key in the firmware: the modulus, then the public exponent, both big-endian.
inline constexpr size_t kModulusSize = 256;
inline constexpr size_t kPublicKeySize = kModulusSize + 4;

/// Success when `capsule` is whole and signed with `publicKey`; InvalidParameter when it is no capsule, and
/// SecurityViolation when the signature does not match.
[[nodiscard]] Status VerifyFirmwareCapsule(ByteSpan capsule, ByteSpan publicKey);

/// Publishes the verification protocol with this key, which must last.
[[nodiscard]] Status InstallImageVerification(ByteSpan publicKey);

}  // namespace ovani::board
