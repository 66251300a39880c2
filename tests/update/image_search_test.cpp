// Finding the update driver in firmware images that tests/support/make_firmware_images.py made.
#include "update/flash/image_search.h"

#include <gtest/gtest.h>

#include "include/protocols/flash_update.h"
#include "tests/support/paths.h"
#include "update/flash/update_driver.h"

namespace ovani::test {
namespace {

Bytes Image(const std::string& name) { return ReadHostFile(GeneratedPath("firmware_images/" + name)); }

std::optional<Bytes> DriverIn(ByteSpan image) {
    ImageSearch search;
    const auto found = search.FindSection(image, FlashUpdateProtocol::kDriverFile, efi::SectionType::Pe32);
    if (!found) return std::nullopt;
    return ToBytes(found->data);
}

size_t Find(ByteSpan haystack, ByteSpan needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) - haystack.begin();
}

TEST(ImageSearch, FindsTheDriverInsideLzmaInsideANestedVolume) {
    EXPECT_EQ(DriverIn(Image("nested.fv")), Image("driver_code.bin"));
    EXPECT_EQ(DriverIn(Image("padded.fv")), Image("driver_code.bin"));  // the volume starts at the next 4 KiB
}

TEST(ImageSearch, SkipsTheCapsuleHeaderOnlyWhenItsSizeIsTheFilesSize) {
    const Bytes capsule = Image("signed.cap");
    EXPECT_EQ(DriverIn(ImageBehindCapsuleHeader(capsule)), Image("driver_code.bin"));
    Bytes longer = capsule;
    longer.push_back(0);
    EXPECT_EQ(ImageBehindCapsuleHeader(longer).size(), longer.size());
    EXPECT_FALSE(DriverIn(ImageBehindCapsuleHeader(longer)));  // searched from its first byte, where no volume starts
}

TEST(ImageSearch, RefusesWhatItCannotTrust) {
    const Bytes image = Image("nested.fv");
    const Guid lzma = efi::kLzmaSectionGuid;
    const size_t guided = Find(image, BytesOf(lzma));
    ASSERT_LT(guided, image.size());

    struct Case {
        const char* what;
        void (*damage)(Bytes& image, size_t guidedGuid);
    };
    const Case cases[] = {
        {"an extraction GUID that is not known", [](Bytes& b, size_t at) { b[at] ^= 1; }},
        {"a section of size 0", [](Bytes& b, size_t at) { b[at - 4] = b[at - 3] = b[at - 2] = 0; }},
        {"a section longer than its file", [](Bytes& b, size_t at) { b[at - 2] = 0x7F; }},
        {"a data offset beyond the section", [](Bytes& b, size_t at) { b[at + 16] = b[at + 17] = 0xFF; }},
        {"an LZMA size beyond any ROM", [](Bytes& b, size_t at) { b[at + 20 + 5 + 4] = 0x10; }},
        {"LZMA data cut short", [](Bytes& b, size_t at) { b.resize(at + 40); }},
    };
    for (const Case& one : cases) {
        Bytes damaged = image;
        one.damage(damaged, guided);
        EXPECT_FALSE(DriverIn(damaged)) << one.what;
    }
}

TEST(ImageSearch, PassesOverDeletedFiles) {
    Bytes image = Image("padded.fv");
    const Guid driver = FlashUpdateProtocol::kDriverFile;
    const size_t file = Find(image, BytesOf(driver));
    ASSERT_LT(file, image.size());
    image[file + 23] &= ~0x10;  // the deleted bit, with the volume erased to ones
    EXPECT_FALSE(DriverIn(image));
}

TEST(ImageSearch, EndsOnEveryLengthOfAnImage) {
    const Bytes image = Image("nested.fv");
    for (size_t length = 0; length < image.size(); length += 7) DriverIn(ByteSpan(image).first(length));
}

}  // namespace
}  // namespace ovani::test
