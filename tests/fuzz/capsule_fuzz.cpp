// A firmware capsule as the platform hands it over in memory, in or out of its wrapper, or as the flash utility reads
// it from a file: found, checked against the board's key and the running model, and its image located.
#include "board/update/rom_update.h"
#include "board/update/verifier.h"
#include "include/firmware_capsule.h"
#include "platform/base/hob.h"
#include "tests/fake/firmware.h"
#include "tests/support/paths.h"
#include "update/flash/update_driver.h"

namespace ovani {
namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool Within(ByteSpan part, ByteSpan whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

const Bytes& PublicKey() {
    static const Bytes key = test::ReadHostFile(test::GeneratedPath("firmware_images/public.bin"));
    return key;
}

// Mutations keep no signature whole, so the update driver's own checks are reached with a verifier that takes every
// capsule of the signed shape.
const ImageVerificationProtocol kShapeVerifier{
    [](const ImageVerificationProtocol*, const void* capsule, uint64_t size) {
        return SignedPartsOf(AsBytes(capsule, size)) ? Status::Success : Status::SecurityViolation;
    }};

// The one capsule HOB of the machine, pointed at each input in turn.
efi::CapsuleHob& CapsuleHob() {
    static fake::Firmware& firmware = fake::PowerOn();
    static efi::CapsuleHob* hob = [] {
        firmware.AddHob(BytesOf(efi::CapsuleHob{{efi::HobType::Capsule, sizeof(efi::CapsuleHob), 0}, 0, 0}));
        return const_cast<efi::CapsuleHob*>(FindHobs<efi::CapsuleHob>().back());
    }();
    return *hob;
}

}  // namespace
}  // namespace ovani

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani;
    const ByteSpan input(data, size);
    efi::CapsuleHob& hob = CapsuleHob();
    hob.baseAddress = reinterpret_cast<uintptr_t>(data);
    hob.length = size;
    if (const auto capsule = FindFlashCapsule()) Require(Within(*capsule, input));
    Require(Within(ImageBehindCapsuleHeader(input), input));

    static_cast<void>(board::VerifyFirmwareCapsule(input, PublicKey()));
    // The header says how long the capsule is; the platform's buffer holds at least that much.
    if (const auto header = ReadAt<FirmwareCapsuleHeader>(input); header && header->imageSize <= size) {
        const FirmwareIdentity running{"Brask M100-ORBIT", "12", "00", "01/15/2026"};
        const board::CapsuleCheck check = board::CheckCapsule(data, &kShapeVerifier, running, 8 << 20);
        Require(check.error.empty() ? Within(check.volume, input.first(header->imageSize)) : check.volume.empty());
    }
    return 0;
}
