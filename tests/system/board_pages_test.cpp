// The board's forms on the screen: the rows that the setup and the board fill in at run time.
#include <gmock/gmock.h>

#include "engine/hii/languages.h"
#include "post/boot/load_options.h"
#include "setupui/session/session.h"
#include "tests/sample_driver/sample_driver.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::Contains;
using testing::Not;

class BoardPages : public SystemTest {
protected:
    BoardPages() {
        firmware.AddSataDrive().files.Put(u"EFI\\BOOT\\BOOTX64.EFI", firmware.images.OperatingSystem("disk"));
        firmware.AddUsbDrive().files.Put(u"EFI\\BOOT\\BOOTX64.EFI", firmware.images.OperatingSystem("stick"));
        EXPECT_EQ(sample.Install(), Status::Success);
        StartDriver();
        EnumerateLoadOptions();
        BuildLanguageList();
    }

    SampleDriver sample;
};

TEST_F(BoardPages, ListWhatTheMachineHas) {
    firmware.Start(RunGraphicalSetup);
    EXPECT_EQ(TextRightOf(u"UEFI Revision"), u"2.7");
    EXPECT_EQ(TextRightOf(u"System Language"), u"English");

    OpenTab(u"Advanced");
    EXPECT_EQ(RowPrompts().back(), u"Sample Adapter");

    OpenTab(u"Tools");
    EnterRow(u"Variable Store Usage");
    EXPECT_EQ(TextRightOf(u"Size"), u"256.0 KB");

    OpenTab(u"Boot");
    EXPECT_THAT(RowPrompts(), Contains(u"Boot Option #2"));
    EXPECT_THAT(RowPrompts(), Not(Contains(u"Driver Option Priorities")));
    FocusRow(RowPrompts().back());
    firmware.Press(fake::kEnter);
    EXPECT_THAT(firmware.images.StartedNames(), testing::ElementsAre("stick"));
}

TEST_F(BoardPages, GiveWayToTheFormsOfADriverThatSendsThem) {
    firmware.Start([&] { sample.SendForm(); });
    WaitForRest();
    EXPECT_THAT(RowPrompts(), Contains(u"Adapter Mode"));
    EXPECT_FALSE(FindText(u"Tuning"));
    CloseSetup();
}

}  // namespace
}  // namespace ovani::test
