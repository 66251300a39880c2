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

// A cut image gives either nothing or the whole driver: once the driver's section is all there it is found, and at no
// shorter length.
TEST(ImageSearch, EndsOnEveryLengthOfAnImageWithNothingOrTheWholeDriver) {
    const Bytes image = Image("nested.fv");
    const Bytes driver = Image("driver_code.bin");
    const Guid lzma = efi::kLzmaSectionGuid;
    const size_t guided = Find(image, BytesOf(lzma));
    ASSERT_LT(guided, image.size());
    std::optional<size_t> firstFound;
    for (size_t length = 0; length <= image.size(); length += 7) {
        const auto found = DriverIn(ByteSpan(image).first(length));
        if (found) {
            EXPECT_EQ(*found, driver) << length;
            if (!firstFound) firstFound = length;
        } else {
            EXPECT_FALSE(firstFound) << "found at " << *firstFound << " but not at " << length;
        }
    }
    ASSERT_TRUE(firstFound);
    EXPECT_GT(*firstFound, guided) << "the section that holds the driver is cut";
    EXPECT_EQ(DriverIn(image), driver);
}

// Each try of the flash utility is a search of its own: what earlier tries decompressed counts against none of them.
TEST(ImageSearch, EachSearchHasABudgetOfItsOwn) {
    const Bytes image = Image("nested.fv");
    const Guid lzma = efi::kLzmaSectionGuid;
    const size_t guided = Find(image, BytesOf(lzma));
    ASSERT_LT(guided, image.size());
    Bytes claimsMuch = image;  // an LZMA size of 16 MiB, the most of one section, which its data does not hold
    CopyBytes(MutableByteSpan(claimsMuch).subspan(guided + 20 + 5), BytesOf(uint64_t{16} << 20));

    ImageSearch search;
    for (int round = 0; round < 2; ++round) {
        for (int attempt = 0; attempt < 4; ++attempt)  // together the most that one search may decompress
            EXPECT_FALSE(search.FindSection(claimsMuch, FlashUpdateProtocol::kDriverFile, efi::SectionType::Pe32));
        const auto found = search.FindSection(image, FlashUpdateProtocol::kDriverFile, efi::SectionType::Pe32);
        ASSERT_TRUE(found) << round;
        EXPECT_EQ(ToBytes(found->data), Image("driver_code.bin"));
    }
}

}  // namespace
}  // namespace ovani::test
