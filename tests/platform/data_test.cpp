// The parts of the base library that take outside data: formats, byte buffers and device paths.
#include <gtest/gtest.h>

#include "platform/base/debug.h"
#include "platform/base/device_path.h"
#include "platform/base/strings.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

TEST(Format, PrintsEachKindOfArgument) {
    EXPECT_EQ(Format(u"%d.%03d V|%5d|%-4d|%04d", 1, 50, -12, 7, -3), u"1.050 V|  -12|7   |-003");
    EXPECT_EQ(Format(u"Boot%04X %x %ld", uint16_t{0xAB}, int8_t{-1}, INT64_MIN), u"Boot00AB ff -9223372036854775808");
    EXPECT_EQ(Format(u"%a %s %.2s %c 100%%", "ascii", u"wide", u"cut", u'!'), u"ascii wide cu ! 100%");
    EXPECT_EQ(Format("%r %r %g", Status::Success, Status::NotFound, efi::kGlobalVariableGuid),
              "EFI_SUCCESS EFI_NOT_FOUND 8BE4DF61-93CA-11D2-AA0D-00E098032B8C");
}

TEST(Format, SurvivesAFormatThatDoesNotFitItsArguments) {
    EXPECT_EQ(Format(u"%s %d %g %d", 5, u"text", 6), u"? ? ? ?");
    EXPECT_EQ(Format(u"cut off %", 1), u"cut off %");
    EXPECT_EQ(Format(u"%s|", static_cast<const char16_t*>(nullptr)), u"|");
    EXPECT_LE(Format(u"%99999999999999999999d%*d", 1, -1, 2).size(), 512U);
}

TEST(DebugPrint, CutsATextThatOverflowsItsBuffer) {
    fake::Firmware& firmware = fake::PowerOn();
    DebugPrint("%a\n", std::string(5000, 'x'));
    EXPECT_TRUE(firmware.debugLog.ends_with("... DEBUG BUFFER OVERFLOW!!!\n"));
    EXPECT_LE(firmware.debugLog.size(), 2008U + 30);
}

TEST(ByteReader, GivesZerosForGoodOnceItHasOverrun) {
    const Bytes data{1, 2, 3, 4, 5};
    ByteReader reader(data);
    EXPECT_EQ(reader.U16BigEndian(), 0x0102);
    EXPECT_FALSE(reader.Overran());
    EXPECT_EQ(reader.U32(), 0U);
    EXPECT_EQ(reader.U8(), 0);
    reader.Seek(0);
    EXPECT_TRUE(reader.Overran());

    EXPECT_FALSE(Slice(data, 2, UINT64_MAX));
    EXPECT_FALSE(ReadAt<uint16_t>(data, UINT64_MAX));
    EXPECT_EQ(TextFromBytes(Bytes{'A', 0, 'B'}), u"A");
}

TEST(DevicePath, RefusesMalformedBytes) {
    const Bytes kMalformed[] = {
        {},
        {0x7F, 0xFF, 4},                    // cut in the end node
        {1, 1, 6, 0, 0, 0},                 // no end node
        {1, 1, 0, 0, 0x7F, 0xFF, 4, 0},     // a node that would never be left
        {1, 1, 3, 0, 0x7F, 0xFF, 4, 0},     // shorter than its header
        {1, 1, 0xFF, 0, 0x7F, 0xFF, 4, 0},  // longer than the buffer
    };
    for (const Bytes& bytes : kMalformed) EXPECT_FALSE(DevicePath::Parse(bytes)) << testing::PrintToString(bytes);
}

TEST(DevicePath, EndsAtItsEndNodeAndJoinsWithOthers) {
    fake::PowerOn();
    const DevicePath disk = fake::SataPath(2);
    EXPECT_EQ(DevicePath::Parse(ByteWriter().Append(disk.View()).Fill(9, 0xEE).View()), disk);

    DevicePath file = disk;
    file.Append(DevicePath().AppendFile(u"\\a.efi"));
    EXPECT_EQ(file.ToText(), u"PciRoot(0x0)/Pci(0x1F,0x2)/Sata(0x2,0xFFFF,0x0)/\\a.efi");
    EXPECT_TRUE(file.StartsWith(disk));
    EXPECT_FALSE(disk.StartsWith(file));
    EXPECT_FALSE(file.StartsWith(fake::SataPath(3)));

    DevicePath doubled = disk;
    EXPECT_EQ(doubled.Append(doubled).Nodes().size(), 6U);
}

}  // namespace
}  // namespace ovani
