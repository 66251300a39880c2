// The pieces of POST that need no console: the logo's place and size, the boot graphics table, the timeout, the
// password match and the operating system's request for setup.
#include <gtest/gtest.h>

#include "engine/core/hooks.h"
#include "platform/base/device_path.h"
#include "platform/uefi/acpi_table.h"
#include "post/flow/boot_flows.h"
#include "post/flow/post_flow.h"
#include "post/platform/post_hooks.h"
#include "post/screen/boot_graphics_table.h"
#include "post/screen/logo.h"
#include "post/screen/post_display.h"
#include "post/security/passwords.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

// Keeps the tables it is given, as the platform's ACPI driver would.
struct FakeAcpiTables : efi::AcpiTableProtocol {
    std::vector<Bytes> installed;
    size_t uninstalled = 0;

    FakeAcpiTables() : efi::AcpiTableProtocol{} {
        InstallAcpiTable = [](efi::AcpiTableProtocol* self, const void* table, size_t size, size_t* key) {
            auto& tables = *static_cast<FakeAcpiTables*>(self);
            tables.installed.push_back(ToBytes({static_cast<const uint8_t*>(table), size}));
            *key = tables.installed.size();
            return Status::Success;
        };
        UninstallAcpiTable = [](efi::AcpiTableProtocol* self, size_t) {
            ++static_cast<FakeAcpiTables*>(self)->uninstalled;
            return Status::Success;
        };
    }
};

class PostScreen : public testing::Test {
protected:
    PostScreen() {
        firmware.graphics.SetModes({{1920, 1080}, {1024, 768}}, 0);
        DevicePath path;
        const uint8_t pci[] = {0, 2};
        path.Append(efi::kPciNode, pci);
        efi::Handle handle = firmware.system.consoleOutHandle;
        InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path.Get()));
        devicePath = std::move(path);
    }

    static std::vector<efi::BltPixel> Filled(uint32_t width, uint32_t height, efi::BltPixel color) {
        return std::vector<efi::BltPixel>(size_t{width} * height, color);
    }

    fake::Firmware& firmware = fake::PowerOn();
    DevicePath devicePath;
};

TEST_F(PostScreen, PlacementsFollowTheEdgesAndAPartOffTheScreenIsCut) {
    const auto pixels = Filled(100, 50, {0xFF, 0, 0, 0});
    struct Case {
        uint32_t placement;
        int64_t x, y;
        size_t left, top;
    };
    for (const Case& c : {Case{0, 10, 20, 10, 20}, Case{1, 0, 5, 910, 5}, Case{4, 10, 20, 1810, 1010},
                          Case{5, 0, 60, 910, 970}, Case{8, 0, 0, 910, 387}, Case{9, 33, 44, 33, 44}}) {
        firmware.graphics.SetModes({{1920, 1080}}, 0);
        ASSERT_EQ(PlaceBitmap(pixels, c.placement, 100, 50, c.x, c.y, 100), Status::Success);
        EXPECT_EQ(firmware.graphics.Pixel(c.left, c.top), 0x0000FF) << c.placement;
        EXPECT_EQ(firmware.graphics.Pixel(c.left + 99, c.top + 49), 0x0000FF) << c.placement;
        EXPECT_EQ(firmware.graphics.Pixel(c.left + 100, c.top), 0u) << c.placement;
    }
    // Ten columns lie left of the screen: the others start at its edge.
    firmware.graphics.SetModes({{1920, 1080}}, 0);
    ASSERT_EQ(PlaceBitmap(pixels, 0, 100, 50, -10, 0, 100), Status::Success);
    EXPECT_EQ(firmware.graphics.Pixel(89, 0), 0x0000FFu);
    EXPECT_EQ(firmware.graphics.Pixel(90, 0), 0u);
    EXPECT_EQ(PlaceBitmap(pixels, 0, 0, 50, 0, 0, 100), Status::InvalidParameter);
}

TEST_F(PostScreen, TheFullLogoTakesFortyPercentAndIsCapturedForTheOperatingSystem) {
    FakeAcpiTables acpi;
    InstallProtocol(acpi);
    // A 100 x 50 BMP, blue, bottom-up rows of 300 bytes.
    ByteWriter bmp;
    bmp.U8('B').U8('M').U32(54 + 300 * 50).U32(0).U32(54).U32(40).U32(100).U32(50).U16(1).U16(24).U32(0);
    bmp.U32(300 * 50).Fill(16);
    for (int i = 0; i < 100 * 50; ++i) bmp.U8(0xFF).U8(0).U8(0);
    FullLogoMode() = true;
    StartCapture();
    ScreenSize drawn;
    ASSERT_EQ(DrawImage(bmp.View(), static_cast<uint32_t>(Placement::TopCentre), 0, 0, true, &drawn), Status::Success);
    StopCapture();
    EXPECT_EQ(drawn, (ScreenSize{768, 384}));
    const PostDisplayState& display = PostDisplay();
    EXPECT_EQ(display.captureLeft, (1920u - 768) / 2);
    EXPECT_EQ(display.captureTop, 1080u * 382 / 1000 - 384 / 2);

    uint8_t* captured = CaptureLogoAsBmp();
    ASSERT_NE(captured, nullptr);
    InstallBootGraphicsTable(captured, display.captureLeft, display.captureTop);
    MarkBgrtNotDisplayed();
    MarkBgrtNotDisplayed();
    ASSERT_EQ(acpi.installed.size(), 3u);
    for (const Bytes& table : acpi.installed) {
        uint8_t sum = 0;
        for (const uint8_t byte : table) sum = static_cast<uint8_t>(sum + byte);
        EXPECT_EQ(sum, 0);
        EXPECT_EQ(table.size(), sizeof(BootGraphicsTable));
    }
    const BootGraphicsTable& table = *InstalledBootGraphicsTable();
    EXPECT_EQ(table.imageOffsetX, (1920u - 768) / 2);
    const auto* header = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(table.imageAddress));
    EXPECT_EQ(ReadAt<uint32_t>(ByteSpan(header + 18, 8)).value(), 768u);
    EXPECT_EQ(header[54], 0xFF);  // blue first, as BMP pixels are

    // A second sign-on replaces the table and frees the first picture.
    InstallBootGraphicsTable(CaptureLogoAsBmp(), 0, 0);
    EXPECT_EQ(acpi.installed.size(), 4u);
    RemoveBootGraphicsTable();
    EXPECT_EQ(InstalledBootGraphicsTable(), nullptr);
    RemoveBootGraphicsTable();
}

TEST_F(PostScreen, ScalingGivesNothingForAnEmptySizeAndKeepsAPlainColour) {
    const auto source = Filled(4, 2, {10, 20, 30, 0});
    EXPECT_TRUE(ScaleBilinear(source, 4, 2, 0, 10).empty());
    EXPECT_TRUE(ScaleBilinear(source, 0, 2, 10, 10).empty());
    const auto scaled = ScaleBilinear(source, 4, 2, 9, 5);
    ASSERT_EQ(scaled.size(), 45u);
    for (const efi::BltPixel& pixel : scaled) EXPECT_EQ(pixel.red, 30);
}

TEST_F(PostScreen, TheMonitorsPreferredSizeIsReadOnlyFromAWholeBlock) {
    Bytes edid(128);
    edid[24] = 0x02;
    edid[56] = 0x00;
    edid[58] = 0x40;  // 1024
    edid[59] = 0x00;
    edid[61] = 0x30;  // 768
    EXPECT_EQ(PreferredEdidSize(edid), (ScreenSize{1024, 768}));
    EXPECT_EQ(PreferredEdidSize(ByteSpan(edid).first(100)), std::nullopt);
    edid[24] = 0;
    EXPECT_EQ(PreferredEdidSize(edid), std::nullopt);
}

TEST(PostTimeout, TenthsOfASecondWithTheLongestWaitAndNoTimeout) {
    EXPECT_EQ(TimeoutInTenths(0), 0);
    EXPECT_EQ(TimeoutInTenths(3), 30);
    EXPECT_EQ(TimeoutInTenths(6552), 65520);
    EXPECT_EQ(TimeoutInTenths(6553), 0xFFFE);
    EXPECT_EQ(TimeoutInTenths(0xFFFF), 0xFFFF);
}

TEST(SetupPasswords, UpperCaseAndEncodedTextsMatchAndTheSecondWins) {
    fake::PowerOn();
    static constexpr HookEntry kEncoding[] = {Register<PasswordScramble>(hook::kEncodePassword)};
    SetHookTable(kEncoding);
    PasswordRecord record{};
    const std::u16string_view user = u"ALPHA";
    std::copy(user.begin(), user.end(), record.user);
    char16_t encoded[PasswordRecord::kMaxLength] = {u'b', u'e', u't', u'a'};
    PasswordScramble(MutableBytesOf(encoded));
    std::copy(std::begin(encoded), std::end(encoded), record.administrator);
    EXPECT_EQ(MatchPassword(u"alpha", record), kUserPasswordSet);
    EXPECT_EQ(MatchPassword(u"AlPhA", record), kUserPasswordSet);
    EXPECT_EQ(MatchPassword(u"BETA", record), kAdministratorPasswordSet);
    EXPECT_EQ(MatchPassword(u"gamma", record), 0u);
    std::fill(std::begin(record.administrator), std::end(record.administrator), u'\0');
    std::copy(user.begin(), user.end(), record.administrator);
    EXPECT_EQ(MatchPassword(u"alpha", record), kAdministratorPasswordSet);
}

TEST(OsIndications, BootToSetupBecomesBootFlowFourAndTheOtherBitsStay) {
    fake::Firmware& firmware = fake::PowerOn();
    firmware.variables.Put(u"OsIndicationsSupported", efi::kGlobalVariableGuid, BytesOf(uint64_t{0x40}),
                           efi::kVariableBsRt);
    firmware.variables.Put(u"OsIndications", efi::kGlobalVariableGuid, BytesOf(uint64_t{0x21}), efi::kVariableNvBsRt);
    ASSERT_EQ(ApplyOsIndications(), Status::Success);
    EXPECT_EQ(firmware.variables.Data(u"OsIndicationsSupported", efi::kGlobalVariableGuid),
              ToBytes(BytesOf(uint64_t{0x41})));
    EXPECT_EQ(firmware.variables.Data(u"OsIndications", efi::kGlobalVariableGuid), ToBytes(BytesOf(uint64_t{0x20})));
    EXPECT_EQ(StoredBootFlow(), BootFlow::BootToSetup);

    firmware.variables.Put(u"TPMBootFlow", kTpmBootFlowGuid, BytesOf(uint32_t{0}), efi::kVariableBootServiceAccess);
    EXPECT_EQ(StoredBootFlow(), BootFlow::BootToSetup);  // a zero one leaves BootFlow in charge
}

TEST(PlatformReset, ARequestOfTypeZeroResetsColdAndIsClearedFirst) {
    fake::Firmware& firmware = fake::PowerOn();
    struct {
        uint8_t requested = 1;
        efi::ResetType type = efi::ResetType::Cold;
    } request;
    efi::Handle handle = nullptr;
    InstallProtocol(handle, MakeGuid("6CECD5BB-28B5-479A-9532-699B9A0912DE"), &request);
    EXPECT_EQ(firmware.Run(ResetIfRequested), fake::State::Reset);
    EXPECT_EQ(request.requested, 0);
    EXPECT_EQ(firmware.resetType, efi::ResetType::Cold);
    EXPECT_EQ(firmware.Run(ResetIfRequested), fake::State::Returned);
}

}  // namespace
}  // namespace ovani
