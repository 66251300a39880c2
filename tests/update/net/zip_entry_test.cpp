/*
 * Checks that the first entry of a ZIP archive is unpacked under its bare file name, and that
 * damaged or unsuitable archives are refused with the right status. Archives come from MakeZip;
 * the damaged ones are copies of a good archive with bytes changed at known offsets.
 */
#include <gmock/gmock.h>

#include "tests/update/net/zip_writer.h"
#include "update/net/zip_entry.h"

namespace ovani::net {
namespace {

using test::MakeZip;

constexpr size_t kLargest = 32 << 20;

Bytes Image(size_t size) {
    Bytes image(size);
    for (size_t i = 0; i < size; ++i) image[i] = uint8_t(i * 7 / 3);
    return image;
}

TEST(ZipEntry, UnpacksTheFirstEntryUnderItsLastNameComponent) {
    const Bytes image = Image(300'000);
    const Bytes other = Image(10);
    ZipEntry entry;
    // The second entry is a capsule by name too, so picking the wrong one would show in name and
    // data.
    ASSERT_EQ(ExtractFirstEntry(MakeZip({{"EFI\\B1401.CAP", image}, {"readme.cap", other}}), kLargest, entry),
              Status::Success);
    EXPECT_EQ(entry.name, u"B1401.CAP");
    EXPECT_EQ(entry.data, image);

    ASSERT_EQ(ExtractFirstEntry(MakeZip({{"fw/b.cap", image}}), kLargest, entry), Status::Success);
    EXPECT_EQ(entry.name, u"b.cap");
}

TEST(ZipEntry, RefusesWhatIsNoGoodImage) {
    const Bytes image = Image(5000);
    const Bytes good = MakeZip({{"b.cap", image}});
    Bytes badCrc = good;
    badCrc[test::kZipCrcOffset] ^= 1;
    Bytes cut = good;
    cut.resize(good.size() - 10);
    Bytes longer = good;
    // 5000 is 0x1388 and its low byte comes first, so 0x88 becomes 0x89 and the header announces
    // 5001 bytes.
    longer[test::kZipUncompressedSizeOffset] += 1;
    Bytes damaged = good;
    // The 5 is the length of the name b.cap, so this hits the fourth byte of the compressed data.
    damaged[test::kZipHeaderSize + 5 + 3] ^= 0x55;
    struct Case {
        const char* what;
        Bytes archive;
        size_t largest;
        Status expected;
    };
    for (const Case& test : std::vector<Case>{
             {"a wrong CRC", badCrc, kLargest, Status::CrcError},
             {"a cut download", cut, kLargest, Status::BadBufferSize},
             {"more bytes announced than decoded", longer, kLargest, Status::CrcError},
             {"a damaged stream", damaged, kLargest, Status::CrcError},
             {"an image over the cap", good, image.size() - 1, Status::BadBufferSize},
             {"a stored entry", MakeZip({{"b.cap", image, true}}), kLargest, Status::CrcError},
             {"no capsule", MakeZip({{"EFI\\BOOT\\BOOTX64.EFI", image}}), kLargest, Status::Unsupported},
             {"a bare extension", MakeZip({{"x/.cap", image}}), kLargest, Status::Unsupported},
             {"a name with a colon", MakeZip({{"a:b.cap", image}}), kLargest, Status::Unsupported},
             {"an empty file", {}, kLargest, Status::BadBufferSize},
         }) {
        ZipEntry entry;
        EXPECT_EQ(ExtractFirstEntry(test.archive, test.largest, entry), test.expected) << test.what;
        // No part of a refused image may reach the caller.
        EXPECT_TRUE(entry.data.empty()) << test.what;
    }
}

}  // namespace
}  // namespace ovani::net
