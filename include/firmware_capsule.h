// The signed firmware capsule: a firmware volume for the ROM behind a header that names its release and carries the
// signature of the whole. The build's signing tool makes it; the board's verifier and update driver read it.
#pragma once

#include "include/firmware_identity.h"
#include "platform/base/bytes.h"

namespace ovani {

struct FirmwareCapsuleHeader {
    static constexpr Guid kGuid = MakeGuid("4A3CA68B-7723-48FB-803D-578CC1FEC44D");
    static constexpr size_t kSignatureSize = 256;  // RSA-2048, PKCS #1 v1.5 over SHA-256

    Guid capsuleGuid;
    uint32_t headerSize;
    uint32_t flags;
    /// Of the whole capsule, header included.
    uint32_t imageSize;
    /// Where the firmware volume starts; the same as the header size.
    uint16_t imageOffset;
    uint16_t signatureSize;
    FirmwareIdentity identity;
    /// Signs the bytes before it and the bytes after the header.
    uint8_t signature[kSignatureSize];
} __attribute__((packed));
static_assert(sizeof(FirmwareCapsuleHeader) == 352);
static_assert(offsetof(FirmwareCapsuleHeader, imageSize) == 24);
static_assert(offsetof(FirmwareCapsuleHeader, imageOffset) == 28);
static_assert(offsetof(FirmwareCapsuleHeader, identity) == 32);
static_assert(offsetof(FirmwareCapsuleHeader, signature) == 96);

/// The two stretches that the signature covers, or nothing when the header does not fit `capsule`.
struct SignedParts {
    ByteSpan head;
    ByteSpan tail;
};
inline std::optional<SignedParts> SignedPartsOf(ByteSpan capsule) {
    const auto header = ReadAt<FirmwareCapsuleHeader>(capsule);
    if (!header || header->capsuleGuid != FirmwareCapsuleHeader::kGuid || header->imageSize != capsule.size() ||
        header->headerSize != sizeof(FirmwareCapsuleHeader) || header->imageOffset != sizeof(FirmwareCapsuleHeader) ||
        header->signatureSize != FirmwareCapsuleHeader::kSignatureSize) {
        return std::nullopt;
    }
    return SignedParts{capsule.first(offsetof(FirmwareCapsuleHeader, signature)),
                       capsule.subspan(sizeof(FirmwareCapsuleHeader))};
}

}  // namespace ovani
