// The Secure Boot key databases as the security page shows them: a summary byte per database, and the checks of the
// signature lists behind it.
#pragma once

#include <array>
#include <span>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

inline constexpr Guid kSecureVarPresentGuid = MakeGuid("7B59104A-C00D-4158-87FF-F04D6396A915");
inline constexpr Guid kImageSecurityDatabaseGuid = MakeGuid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");

enum class KeyDatabaseState : uint8_t {
    Absent = 0,
    Present = 1,
    EqualsDefault = 2,
    ContainsDefault = 3,
    TrustedCertificate = 4,  // a certificate whose digest is one of the board's
};

// The platform's digital-signature services; only the first member, the hash, is used.
struct DigitalSignatureProtocol {
    static constexpr Guid kGuid = MakeGuid("5F87BA17-957D-433D-9E15-C0E7C8798899");
    struct Element {
        const void* data;
        uint64_t size;
    };
    Status (*Hash)(const Guid* algorithm, uint64_t elementCount, const Element* elements, uint8_t* digest);
};

/// The databases in the order of the summary's bytes.
inline constexpr size_t kKeyDatabaseCount = 6;

/// SecurityViolation unless `data` is a run of well-formed signature lists of the accepted types; `count` gets the
/// number of signatures.
Status ValidateSignatureLists(ByteSpan data, size_t* count = nullptr);

/// The SHA-256 digests of the certificates that the board trusts by name; two at most.
using CertificateDigest = std::array<uint8_t, 32>;
void SetTrustedCertificateDigests(std::span<const CertificateDigest> digests);

/// Hooks 0xFFFF000E and 0xFFFF0019: rewrites "SecureVarPresent" and hands it to the browser. A damaged database
/// leaves it as it was.
void UpdateSecureVarPresent();
void PublishSecureBootState();

}  // namespace ovani
