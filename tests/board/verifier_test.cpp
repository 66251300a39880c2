// The board's signature check and the update driver's check of a whole capsule.
#include "board/update/verifier.h"

#include <gtest/gtest.h>

#include "board/update/rom_update.h"
#include "include/firmware_capsule.h"
#include "tests/support/paths.h"

namespace ovani::test {
namespace {

Bytes Image(const std::string& name) { return ReadHostFile(GeneratedPath("firmware_images/" + name)); }

TEST(Verifier, AcceptsOnlyTheWholeImageSignedWithTheBoardsKey) {
    const Bytes key = Image("public.bin");
    const Bytes good = Image("signed.cap");
    EXPECT_EQ(board::VerifyFirmwareCapsule(good, key), Status::Success);
    EXPECT_EQ(board::VerifyFirmwareCapsule(Image("other_key.cap"), key), Status::SecurityViolation);
    EXPECT_EQ(board::VerifyFirmwareCapsule(Image("unsigned.cap"), key), Status::SecurityViolation);
    EXPECT_EQ(board::VerifyFirmwareCapsule(ByteSpan(good).first(good.size() - 1), key), Status::InvalidParameter);
    EXPECT_EQ(board::VerifyFirmwareCapsule(ByteSpan(good).first(100), key), Status::InvalidParameter);

    // One bit anywhere: in the sizes, the identity, the signature and the volume.
    for (const size_t at :
         {size_t{20}, size_t{40}, size_t{100}, size_t{351}, size_t{352}, good.size() / 2, good.size() - 1}) {
        Bytes changed = good;
        changed[at] ^= 0x04;
        EXPECT_NE(board::VerifyFirmwareCapsule(changed, key), Status::Success) << "bit at " << at;
    }
}

const ImageVerificationProtocol* VerifierWith(const Bytes& key) {
    static Bytes kept;
    kept = key;
    static const ImageVerificationProtocol protocol{
        [](const ImageVerificationProtocol*, const void* capsule, uint64_t size) {
            return board::VerifyFirmwareCapsule(AsBytes(capsule, size), kept);
        }};
    return &protocol;
}

TEST(UpdateDriverCheck, WantsASignedImageOfThisModelThatFitsTheRom) {
    const FirmwareIdentity running{"Brask M100-ORBIT", "12", "00", "01/15/2026"};
    const auto* verifier = VerifierWith(Image("public.bin"));
    const Bytes good = Image("signed.cap");

    const auto accepted = board::CheckCapsule(good.data(), verifier, running, 8 << 20);
    EXPECT_EQ(accepted.error, "");
    EXPECT_EQ(accepted.identity.Version(), "1201");
    EXPECT_EQ(accepted.volume.size(), good.size() - sizeof(FirmwareCapsuleHeader));

    EXPECT_NE(board::CheckCapsule(good.data(), nullptr, running, 8 << 20).error, "");
    EXPECT_NE(board::CheckCapsule(good.data(), verifier, running, 2048).error, "");
    EXPECT_EQ(board::CheckCapsule(Image("other_model.cap").data(), verifier, running, 8 << 20).error,
              "The image is for the model Brask X900.");
    EXPECT_EQ(board::CheckCapsule(Image("other_key.cap").data(), verifier, running, 8 << 20).error,
              "The signature of the image is not valid.");
}

}  // namespace
}  // namespace ovani::test
