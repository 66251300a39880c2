#include "board/update/verifier.h"

#include <mbedtls/rsa.h>
#include <mbedtls/sha256.h>

#include "include/firmware_capsule.h"
#include "include/protocols/image_verification.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/scope.h"

namespace ovani::board {
namespace {

struct Verifier {
    ImageVerificationProtocol protocol;
    ByteSpan publicKey;
};

Status Verify(const ImageVerificationProtocol* self, const void* capsule, uint64_t size) {
    if (!capsule || size > ImageVerificationProtocol::kLargestCapsule) return Status::InvalidParameter;
    const auto& verifier = *reinterpret_cast<const Verifier*>(self);
    return VerifyFirmwareCapsule(AsBytes(capsule, size), verifier.publicKey);
}

Verifier verifier{{Verify}, {}};

}  // namespace

Status VerifyFirmwareCapsule(ByteSpan capsule, ByteSpan publicKey) {
    const auto parts = SignedPartsOf(capsule);
    if (!parts || publicKey.size() != kPublicKeySize) return Status::InvalidParameter;

    uint8_t digest[32];
    mbedtls_sha256_context hash;
    mbedtls_sha256_init(&hash);
    const bool hashed = mbedtls_sha256_starts_ret(&hash, 0) == 0 &&
                        mbedtls_sha256_update_ret(&hash, parts->head.data(), parts->head.size()) == 0 &&
                        mbedtls_sha256_update_ret(&hash, parts->tail.data(), parts->tail.size()) == 0 &&
                        mbedtls_sha256_finish_ret(&hash, digest) == 0;
    mbedtls_sha256_free(&hash);
    if (!hashed) return Status::SecurityViolation;

    mbedtls_rsa_context rsa;
    mbedtls_rsa_init(&rsa, MBEDTLS_RSA_PKCS_V15, 0);
    const ScopeExit freeKey([&] { mbedtls_rsa_free(&rsa); });
    const ByteSpan modulus = publicKey.first(kModulusSize);
    const ByteSpan exponent = publicKey.subspan(kModulusSize);
    if (mbedtls_rsa_import_raw(&rsa, modulus.data(), modulus.size(), nullptr, 0, nullptr, 0, nullptr, 0,
                               exponent.data(), exponent.size()) != 0 ||
        mbedtls_rsa_complete(&rsa) != 0 || mbedtls_rsa_check_pubkey(&rsa) != 0) {
        return Status::SecurityViolation;
    }
    const uint8_t* signature = capsule.data() + offsetof(FirmwareCapsuleHeader, signature);
    const int result = mbedtls_rsa_pkcs1_verify(&rsa, nullptr, nullptr, MBEDTLS_RSA_PUBLIC, MBEDTLS_MD_SHA256,
                                                sizeof(digest), digest, signature);
    return result == 0 ? Status::Success : Status::SecurityViolation;
}

Status InstallImageVerification(ByteSpan publicKey) {
    verifier.publicKey = publicKey;
    return InstallProtocol(verifier.protocol);
}

}  // namespace ovani::board
