#include <gtest/gtest.h>

#include "gui/image/streams/resource_stream.h"
#include "kit2d/typeface.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/uefi/firmware_volume_block.h"
#include "platform/uefi/load_file.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

// Differs from an empty string, so that an empty file and a failed opening do not compare equal.
const std::string kNothing = "(not opened)";

ByteSpan Text(std::string_view text) { return BytesOfElements(text); }

std::unique_ptr<DeviceFile> Open(std::u16string_view path) {
    return OpenDeviceFile(path, efi::kFileModeRead, efi::SectionType::Raw);
}

std::string ReadDevice(std::u16string_view path) {
    const auto file = Open(path);
    if (!file) return kNothing;
    Bytes data(file->Size());
    size_t count = 0;
    EXPECT_EQ(file->Read(data, count), Status::Success);
    // Cuts the buffer, which was sized before the read, down to what the read delivered.
    return {data.begin(), data.begin() + static_cast<ptrdiff_t>(count)};
}

std::string ReadResource(std::u16string_view name) {
    const auto stream = OpenReadStream(name);
    return stream ? AsciiFromBytes(stream->ReadAll(100).value()) : kNothing;
}

class Streams : public testing::Test {
protected:
    // Each call plugs in another drive, and the order of the calls gives the numbers: the second
    // volume added answers to fs1. Tests go on using the returned reference after adding more
    // drives.
    fake::FileSystem& AddVolume(std::u16string label, std::u16string_view file, std::string_view contents) {
        fake::FileSystem& files = firmware.AddUsbDrive().files;
        files.label = std::move(label);
        files.Put(file, Text(contents));
        return files;
    }

    // Runs for each test, since gtest builds a new fixture every time, and before the body can add
    // a device.
    fake::Firmware& firmware = fake::PowerOn();
};

TEST_F(Streams, AFileIsLookedForOnTheOwnDeviceFirstAndThenInOrder) {
    fake::FileSystem& first = AddVolume(u"", u"IMAGES\\LOGO.PNG", "first");
    AddVolume(u"", u"A.BMP", "second");
    AddVolume(u"", u"IMAGES\\LOGO.PNG", "own");
    first.Put(u"A.BMP", Text("first"));
    // The image has no device among these volumes yet, so order alone decides: volumes 0 and 2
    // both hold the picture, and 0 wins.
    EXPECT_EQ(ReadResource(u"FILE://IMAGES\\LOGO.PNG"), "first");

    // Makes the third volume the image's own, which moves it to the front of the search. A.BMP is
    // not on it, so that search goes on to volume 0 and finds "first".
    ProtocolOn<efi::LoadedImageProtocol>(firmware.image)->deviceHandle =
        HandlesWith<efi::SimpleFileSystemProtocol>()[2];
    EXPECT_EQ(ReadResource(u"file://IMAGES\\LOGO.PNG"), "own");
    EXPECT_EQ(ReadResource(u"file://A.BMP"), "first");
    // A device named in the path replaces the search: volume 0 also holds A.BMP but is not asked.
    EXPECT_EQ(ReadResource(u"file://Fs1:\\A.BMP"), "second");
    for (const auto* name : {u"file://B.BMP", u"A.BMP", u"fs1:\\A.BMP", u"file://a:1000:10", u"droidsans.ttf"}) {
        EXPECT_EQ(ReadResource(name), kNothing);
    }
    // Each stream is gone by now, so a handle still open would have been leaked by a search or a
    // read.
    EXPECT_EQ(first.OpenFiles(), 0u);
}

TEST_F(Streams, TheBuiltInFontIsReadWholeOrNotAtAll) {
    const ByteSpan font = kit2d::BuiltInFont();
    const auto stream = OpenReadStream(u"DroidSans.ttf");
    ASSERT_EQ(stream->Size(), font.size());
    uint8_t buffer[10];
    EXPECT_EQ(stream->Seek(6, SeekOrigin::Start), Status::Success);
    EXPECT_EQ(stream->Seek(4, SeekOrigin::Current), Status::Success);
    EXPECT_EQ(stream->Read(buffer), 10u);
    EXPECT_TRUE(SameBytes(buffer, font.subspan(10, 10)));

    // One past the end is refused, while the end itself is a valid position, as the next seek
    // shows.
    EXPECT_EQ(stream->Seek(static_cast<int64_t>(font.size()) + 1, SeekOrigin::Start), Status::InvalidParameter);
    EXPECT_EQ(stream->Seek(0, SeekOrigin::End), Status::Success);
    EXPECT_EQ(stream->Seek(-5, SeekOrigin::Current), Status::Success);
    // Five bytes are left. Asking for ten gives none and leaves the position alone, so that the
    // next read still gets all five.
    EXPECT_EQ(stream->Read(buffer), 0u);
    EXPECT_EQ(stream->Read({buffer, 5}), 5u);
    EXPECT_TRUE(SameBytes({buffer, 5}, font.last(5)));
}

TEST_F(Streams, NoReadOrSeekLeavesTheFile) {
    AddVolume(u"", u"F", "0123456789");
    const auto file = Open(u"fs0:\\F");
    uint8_t buffer[4];
    size_t count = 0;
    ASSERT_EQ(file->Seek(7, SeekOrigin::Start), Status::Success);
    // Position 7 of 10 leaves three bytes, one fewer than the buffer takes.
    EXPECT_EQ(file->Read(buffer, count), Status::EndOfFile);
    // A check that adds position and length would wrap: 7 + (SIZE_MAX - 3) comes to 3, which looks
    // as if it lay within the file.
    EXPECT_EQ(file->Read({buffer, SIZE_MAX - 3}, count), Status::EndOfFile);
    EXPECT_EQ(file->Seek(INT64_MAX, SeekOrigin::Current), Status::NotFound);
    EXPECT_EQ(file->Seek(-8, SeekOrigin::Current), Status::NotFound);
    EXPECT_EQ(file->Seek(1, SeekOrigin::End), Status::Unsupported);
    // None of the refused calls may have moved the position, so the last three bytes are still to
    // come.
    EXPECT_EQ(file->Read({buffer, 3}, count), Status::Success);
    EXPECT_TRUE(SameBytes({buffer, count}, Text("789")));
}

TEST_F(Streams, AShortOrFailedReadIsReportedAsSuch) {
    fake::FileSystem& files = AddVolume(u"", u"F", "0123456789");
    const auto stream = OpenReadStream(u"file://F");
    // The file shrinks from ten bytes to four while the stream is open. Read passes on the four it
    // gets, but ReadAll gives nothing rather than a part.
    files.Put(u"F", Text("0123"));
    uint8_t buffer[10];
    EXPECT_EQ(stream->Read(buffer), 4u);
    EXPECT_EQ(stream->ReadAll(100), std::nullopt);
    files.readFailure = Status::DeviceError;
    // The stream's Read returns a count and no status, so a device error shows as zero bytes.
    EXPECT_EQ(stream->Read({buffer, 1}), 0u);
}

TEST_F(Streams, ALabelNamesItsVolumeButCapturesNoDevice) {
    AddVolume(u"fs1", u"F", "impostor");
    AddVolume(u"MY STICK 2", u"F", "stick");
    AddVolume(u"BACKUP", u"F", "backup");
    // The first volume is labelled fs1, yet fs1: still means the volume with index 1, the stick.
    EXPECT_EQ(ReadDevice(u"fs1:\\F"), "stick");
    // An underscore stands for a space, and the label may go on after the part given: MY_STICK
    // finds MY STICK 2, but MY_STICKS does not.
    EXPECT_EQ(ReadDevice(u"MY_STICK:F"), "stick");
    EXPECT_EQ(ReadDevice(u"BACKUP:F"), "backup");
    // The indexes end at 2, and the long number does not fit in 64 bits; it must not wrap round to
    // a volume that exists.
    for (const auto* path : {u"", u":F", u"fs1", u"fs3:F", u"fs99999999999999999999:F", u"MY_STICKS:F"}) {
        EXPECT_EQ(ReadDevice(path), kNothing) << Narrow(path);
    }
}

TEST_F(Streams, FirmwareFilesAreFoundByGuidOrName) {
    constexpr Guid kSectioned = MakeGuid("12AB34CD-5678-4ABC-8DEF-001122334455");
    constexpr Guid kPlain = MakeGuid("99000000-0000-4000-8000-000000000000");
    firmware.volume.AddRawFile(kPlain, Text("whole"));
    // This section holds the name that Logo in the paths below is compared with, without regard to
    // case.
    firmware.volume.AddSection(kSectioned, efi::SectionType::UserInterface, TerminatedBytes(u"Logo"));
    firmware.volume.AddSection(kSectioned, efi::SectionType::Version, Text("version"));
    firmware.volume.AddSection(kSectioned, efi::SectionType::Raw, Text("raw"));
    // A GUID may be cut short and written without hyphens, but a name must match whole, so Log
    // finds nothing. Without a type after the second colon the raw section is read, as Open asks
    // for it.
    const std::pair<std::u16string_view, std::string> cases[] = {
        {u"fv0:12ab34cd56", "raw"},  {u"FV0:\\12AB34CD-5678-4ABC-8DEF-001122334455", "raw"},
        {u"fv0:/LOGO", "raw"},       {u"fv0:Logo:0x14", "version"},
        {u"fv0:99:0", "whole"},      {u"fv0:Logo:10", kNothing},
        {u"fv0:Logo:119", kNothing}, {u"fv0:Log", kNothing},
        {u"fv1:Logo", kNothing}};
    for (const auto& [path, expected] : cases) EXPECT_EQ(ReadDevice(path), expected) << Narrow(path);
}

TEST_F(Streams, AWholeFirmwareVolumeIsItsMappedBlocks) {
    // Static, because the functions below are plain pointers and cannot capture a local.
    static constexpr char kMapped[] = "aaaabbbbcc-not part of it";
    EXPECT_EQ(ReadDevice(u"fv0:"), kNothing);
    // GetBlockSize tells how many blocks of one size follow from lba on: two of 4 bytes, then one
    // of 2. That makes 10 bytes, so the text after "cc" must stay out.
    efi::FirmwareVolumeBlockProtocol blocks{.GetPhysicalAddress =
                                                [](auto*, efi::PhysicalAddress* address) {
                                                    *address = reinterpret_cast<uintptr_t>(kMapped);
                                                    return Status::Success;
                                                },
                                            .GetBlockSize =
                                                [](auto*, efi::Lba lba, size_t* size, size_t* count) {
                                                    *size = lba < 2 ? 4 : 2;
                                                    *count = lba < 2 ? 2 - lba : 1;
                                                    return lba < 3 ? Status::Success : Status::InvalidParameter;
                                                }};
    efi::Handle volume = firmware.volume.Handle();
    InstallProtocol(volume, blocks);
    EXPECT_EQ(ReadDevice(u"fv0:"), "aaaabbbbcc");
}

TEST_F(Streams, RangesOfMemoryAndOfBlockDevices) {
    const char memory[] = "0123456789abcdef-and more";
    // Numbers in paths are hexadecimal even without 0x, so a length of 10 takes 16 characters.
    EXPECT_EQ(ReadDevice(Format(u"addr:0x%x:10", reinterpret_cast<uintptr_t>(memory))), "0123456789abcdef");
    // Without a length the range runs up to the top of the address space. Adding 0x200 to this
    // address would wrap past zero. Neither range is read, only opened.
    EXPECT_EQ(Open(u"a:FFFFFFFFFFFFFF00")->Size(), 0xFFu);
    EXPECT_EQ(Open(u"a:FFFFFFFFFFFFFF00:200"), nullptr);

    fake::BlockDevice& disk = firmware.AddUsbDrive().disk;
    disk.contents = ToBytes(Text(memory));
    disk.media.lastBlock = 1;
    EXPECT_EQ(ReadDevice(u"b0:A:6"), "abcdef");
    // Two blocks make 0x400 bytes, of which 0x300 remain after offset 0x100. Below, 401 starts
    // past the end, and 100:301 ends one byte past it.
    EXPECT_EQ(Open(u"b0:100")->Size(), 0x300u);
    for (const auto* path : {u"b0:401", u"b0:100:301", u"b0:xyz", u"b0:", u"b7:0"}) EXPECT_EQ(Open(path), nullptr);
}

TEST_F(Streams, ALoadFileDeviceDeliversItsImageOnlyWhole) {
    efi::LoadFileProtocol loader{[](auto*, const efi::DevicePath*, bool bootPolicy, size_t* size, void* buffer) {
        EXPECT_FALSE(bootPolicy);
        // Stores the size needed and tests the size offered in one step, so a caller with too
        // small a buffer learns how much to bring.
        if (std::exchange(*size, 5) < 5) return Status::BufferTooSmall;
        std::memcpy(buffer, "image", 5);
        return Status::Success;
    }};
    InstallProtocol(firmware.AddUsbDrive().disk.handle, loader);
    EXPECT_EQ(ReadDevice(u"l0:"), "image");

    uint8_t buffer[2];
    size_t count = 0;
    EXPECT_EQ(Open(u"l0:")->Read(buffer, count), Status::BufferTooSmall);
    // The loader has written 5 into its size by now, but a refused read must not report that as
    // bytes delivered.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Open(u"l0:")->Seek(0, SeekOrigin::Start), Status::Unsupported);
}

}  // namespace
}  // namespace ovani
