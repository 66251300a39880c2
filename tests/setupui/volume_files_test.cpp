// The volume list and the file helpers over the fake's drives.
#include "setupui/files/volume_files.h"

#include <gmock/gmock.h>

#include "platform/base/strings.h"
#include "tests/fake/firmware.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;

// Two spellings, since the listing compares case; a mixed one such as ".Cap" matches neither.
constexpr std::u16string_view kCapsules[] = {u".cap", u".CAP"};

// Being on USB is judged by the device path. The third drive has a logical unit behind its USB
// node and counts; the disc does not, nor does the last one, whose path has a USB node behind a
// SATA one.
TEST(Volumes, CountOnlyWhatSitsOnUsb) {
    fake::Firmware& firmware = fake::PowerOn();
    firmware.AddSataDrive();
    firmware.AddUsbDrive();  // a partition straight behind the USB node, as a stick is
    firmware.AddDrive(fake::UsbPath(7).Append(efi::kLogicalUnitNode, Bytes{0}), true);
    firmware.AddDrive(fake::UsbPath(8).Append(efi::kCdRomNode, Bytes(24)), true);  // a disc in a USB drive
    firmware.AddDrive(fake::SataPath(3).Append(efi::kUsbNode, Bytes{1, 0}), false);
    firmware.Run([] {
        const VolumeList list = EnumerateVolumes();
        std::vector<bool> onUsb;
        for (const Volume& volume : list.all) onUsb.push_back(volume.onUsb);
        EXPECT_THAT(onUsb, ElementsAre(false, true, true, false, false));
        const auto usb = list.OnUsb();
        ASSERT_EQ(usb.size(), 2u);
        // The plain name numbers a volume among all volumes, the USB name among the USB ones
        // alone. The first stick comes second after the SATA drive, so it is fs1 in one and fs0 in
        // the other.
        EXPECT_EQ(usb[0].name, u"fs1:\\");
        EXPECT_EQ(usb[0].usbSizedName, u"fs0:\\ [USB 256 MB]");
        EXPECT_EQ(usb[1].usbSizedName, u"fs1:\\ [USB 256 MB]");
        EXPECT_EQ(list.all[2].sizedName, u"fs2:\\ [256 MB]");
    });
}

TEST(Volumes, ParseTheirNumberBack) {
    EXPECT_EQ(ParseVolumeIndex(u"fs12:\\a\\b"), 12u);
    // A space between "fs" and the number is accepted.
    EXPECT_EQ(ParseVolumeIndex(u"fs 7:\\name"), 7u);
    EXPECT_EQ(ParseVolumeIndex(u"fs18446744073709551615:\\"), UINT64_MAX);
    // One above the largest 64-bit value is refused and does not wrap round to 0, which would name
    // a real volume.
    EXPECT_EQ(ParseVolumeIndex(u"fs18446744073709551616:\\"), std::nullopt);
}

TEST(VolumeFiles, ListFoldersAndMatchingFiles) {
    fake::Firmware& firmware = fake::PowerOn();
    fake::Drive& stick = firmware.AddUsbDrive();
    // The extension may stand anywhere in the name, so "C.cap.bak" is listed. "D.Cap" and "E.txt"
    // contain neither spelling.
    for (const auto* name : {u"A.cap", u"B.CAP", u"C.cap.bak", u"D.Cap", u"E.txt"}) stick.files.Put(name, Bytes{1});
    stick.files.MakeFolder(u"Releases");
    stick.files.Put(u"Releases\\F.CAP", Bytes(3));
    firmware.Run([] {
        ASSERT_EQ(LoadVolumeList(), Status::Success);
        const auto root = ListDirectory(Volumes(), u"fs0:\\", kCapsules);
        ASSERT_TRUE(root);
        std::vector<std::u16string> names;
        for (const FileDetails& entry : *root) names.push_back(entry.name);
        EXPECT_THAT(names, ElementsAre(u"A.cap", u"B.CAP", u"C.cap.bak", u"Releases"));
        const auto folder = ListDirectory(Volumes(), u"fs0:\\Releases\\", kCapsules);
        ASSERT_TRUE(folder);
        ASSERT_EQ(folder->size(), 2u);  // "." is left out, ".." kept
        EXPECT_EQ((*folder)[0].name, u"..");
        EXPECT_EQ((*folder)[1].size, 3u);
        // The single stick is fs0, so fs1 names no volume and the listing comes back empty-handed,
        // unlike a folder without matches.
        EXPECT_FALSE(ListDirectory(Volumes(), u"fs1:\\", kCapsules));
        EXPECT_FALSE(OpenVolumeFile(Volumes(), u"fs18446744073709551616:\\A.cap", FileAccess::Read));
    });
}

TEST(VolumeFiles, AFailedOrEmptyReadOrWriteIsAFailure) {
    fake::Firmware& firmware = fake::PowerOn();
    fake::Drive& stick = firmware.AddUsbDrive();
    stick.files.Put(u"empty.cap", {});
    stick.files.Put(u"full.cap", Bytes(10, 7));
    firmware.Run([&] {
        ASSERT_EQ(LoadVolumeList(), Status::Success);
        File empty = OpenVolumeFile(Volumes(), u"fs0:\\empty.cap", FileAccess::Read);
        // An empty file gives the same empty result as a failed read, so callers need to test only
        // for emptiness.
        EXPECT_TRUE(ReadWholeFile(empty, 100).empty());
        File full = OpenVolumeFile(Volumes(), u"fs0:\\full.cap", FileAccess::Read);
        // The limit refuses a longer file instead of cutting it: 10 bytes do not fit into 9, but
        // do fit into 10. The refused read leaves the handle usable for the next one.
        EXPECT_TRUE(ReadWholeFile(full, 9).empty());
        EXPECT_EQ(ReadWholeFile(full, 10), Bytes(10, 7));

        File written = ReplaceVolumeFile(Volumes(), u"fs0:\\new.cap");
        stick.files.writeFailure = Status::VolumeFull;
        EXPECT_TRUE(Failed(WriteWholeFile(written, Bytes(5))));
        stick.files.writeFailure = Status::Success;
        // The same handle is written again after the failure, and the file must then hold just
        // these five bytes.
        EXPECT_EQ(WriteWholeFile(written, Bytes(5, 1)), Status::Success);
        EXPECT_EQ(*stick.files.Find(u"new.cap"), Bytes(5, 1));
    });
}

}  // namespace
}  // namespace ovani::test
