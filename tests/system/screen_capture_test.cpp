// F12: a picture of the screen saved as a BMP file on a USB stick, and the boxes when there is no stick to write to.
#include <gmock/gmock.h>

#include <cstring>

#include "gui/core/screen.h"
#include "setupui/capture/screen_capture.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::SizeIs;

constexpr fake::Key kF12{efi::kScanF12, 0};

// Copies the bytes because the header fields lie at offsets such as 2 and 10, which are not
// aligned for a 32-bit read. It does not check the range, so the test compares the size of the
// file before calling it.
uint32_t U32At(const Bytes& file, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, file.data() + offset, sizeof(value));
    return value;
}

class ScreenCapture : public SystemTest {
protected:
    ~ScreenCapture() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    // Ends with the chooser or an explanation on the screen. Nothing is written until the test
    // presses Enter in the chooser.
    void Capture() {
        firmware.Press(kF12);
        WaitForRest();
    }
};

TEST_F(ScreenCapture, NamesTheFileAfterTheClock) {
    const efi::Time time{.year = 2019, .month = 3, .day = 7, .hour = 9, .minute = 5, .second = 1};
    // The year counts from 2000 and each field has two digits: 2019, March 7, 09:05:01 becomes
    // 190307090501.
    EXPECT_EQ(CaptureFileName(u"fs1:\\", time), u"fs1:\\190307090501.BMP");
    // From 2100 on the year takes three digits, here 100, and the name grows by one. The time
    // fields left out are zero.
    EXPECT_EQ(CaptureFileName(u"fs0:\\", {.year = 2100, .month = 12, .day = 31}), u"fs0:\\1001231000000.BMP");
}

TEST_F(ScreenCapture, WritesTheScreenAsItWasAtTheKeyBottomRowFirst) {
    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    const kit2d::Bitmap& screen = GetScreen().GetBitmap();
    ASSERT_EQ(screen.Width(), 1024);
    ASSERT_EQ(screen.Height(), 768);
    // The bitmap is the live screen, and the chooser is about to be drawn on it. The file must
    // match this copy, without the box.
    const std::vector<kit2d::Pixel> before(screen.Pixels().begin(), screen.Pixels().end());
    Capture();
    EXPECT_TRUE(ShowsText(u"Please select the USB flash drive"));
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Screen Capture Successfully"));
    EXPECT_TRUE(ShowsText(u"Image saved in fs0:\\"));

    const auto names = stick.files.List();
    ASSERT_THAT(names, SizeIs(1));
    EXPECT_TRUE(names[0].ends_with(u".BMP"));
    const Bytes& file = *stick.files.Find(names[0]);
    // A header of 54 bytes and 1024 * 768 pixels of 4 bytes: 54 + 3145728 = 3145782.
    ASSERT_EQ(file.size(), 3'145'782u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The header fields of a BMP file: its size at 2, the start of the pixels at 10, the width at
    // 18, the height at 22 and the bits per pixel at 28. The last has 16 bits, hence the mask. A
    // positive height means that the bottom row comes first.
    EXPECT_EQ(U32At(file, 2), 3'145'782u);
    EXPECT_EQ(U32At(file, 10), 54u);
    EXPECT_EQ(U32At(file, 18), 1024u);
    EXPECT_EQ(U32At(file, 22), 768u);
    EXPECT_EQ(U32At(file, 28) & 0xFFFF, 32u);
    for (int y = 0; y < 768; ++y) {
        // Screen row 0 is the last in the file, at 54 + 767 * 4096 = 3141686, and row 767 comes
        // right after the header at 54.
        const size_t offset = 54 + static_cast<size_t>(767 - y) * 1024 * 4;
        ASSERT_EQ(std::memcmp(file.data() + offset, before.data() + static_cast<size_t>(y) * 1024, 1024 * 4), 0)
            << "row " << y;
    }
}

// The chooser counts only the drives on USB, while a file's path counts every drive: the message names the drive as
// the chooser showed it.
TEST_F(ScreenCapture, TheMessageNamesTheChosenDriveAsTheChooserShowedIt) {
    // Added before the stick, so that the stick is the second of all drives but the first on USB.
    // The two ways of counting then give fs1 and fs0.
    firmware.AddSataDrive();
    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    Capture();
    const auto chooserLine = FindTextContaining(u"[USB");
    ASSERT_TRUE(chooserLine);
    ASSERT_TRUE(chooserLine->text.starts_with(u"fs0:\\"));
    firmware.Press(fake::kEnter);
    WaitForRest();
    SaveScreenshot("capture_saved_message");
    ASSERT_THAT(stick.files.List(), SizeIs(1));
    EXPECT_TRUE(ShowsText(u"Image saved in " + chooserLine->text));
    EXPECT_TRUE(ShowsText(stick.files.List()[0]));
    EXPECT_FALSE(ShowsText(u"fs1:"));
}

TEST_F(ScreenCapture, WithoutAStickOrOnAReadOnlyOneItExplains) {
    EnterSetup();
    Capture();
    EXPECT_TRUE(ShowsText(u"Please ensure that USB flash drive with available"));
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Screen Capture Failed"));

    // Plugged in while setup is open. The next capture must find it, so the drives are looked up
    // again for each one.
    fake::Drive& stick = firmware.AddUsbDrive();
    stick.files.readOnly = true;
    Capture();
    firmware.Press(fake::kEnter);
    WaitForRest();
    // The stick refuses writing, and this is the message that a read-only drive gets.
    EXPECT_TRUE(ShowsText(u"USB flash drive with NTFS format is not supported."));
    EXPECT_TRUE(stick.files.List().empty());
}

TEST_F(ScreenCapture, AFullStickSaysSoAndAConfirmationBehindTheBoxSurvives) {
    fake::Drive& stick = firmware.AddUsbDrive();
    stick.files.writeFailure = Status::VolumeFull;
    EnterSetup();
    // Opens the list of changes first, so that the boxes of the capture come up on top of another
    // one.
    firmware.Press(fake::Key{efi::kScanF10, 0});
    WaitForRest();
    Capture();
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"USB flash drive is out of resources."));
    EXPECT_FALSE(ShowsText(u"Screen Capture Successfully"));
    // Closes the box of the capture alone. If this Enter also reached the list behind it, it would
    // count as Ok there.
    firmware.Press(fake::kEnter);
    WaitForRest();
    // Back to the list of changes of F10, whose Cancel still only closes it.
    ClickText(u"Cancel");
    EXPECT_EQ(firmware.GetState(), fake::State::Running);
    EXPECT_FALSE(firmware.resetType);
}

}  // namespace
}  // namespace ovani::test
