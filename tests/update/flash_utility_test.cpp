// The flash utility's page on the fake firmware, which has no verifier of the board's: the page itself, the choice of
// a source, and the refusal of every image.
#include "update/flash/flash_utility.h"

#include <gmock/gmock.h>

#include "include/main_formset.h"
#include "include/variables/board_item_control.h"
#include "include/variables/setup.h"
#include "include/variables/update_request.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "tests/setupui/forms_fixture.h"
#include "tests/support/paths.h"

namespace ovani::test {
namespace {

std::vector<std::string> calls;

class FlashUtilityTest : public FormsTest {
protected:
    // Open() is left to the tests, because what they change first (variables, boot mode) has to be
    // in place when the page comes up.
    void SetUp() override {
        BindFlashUtility(Features());
        Publish({Form(form::kMain, u"Main", {ifr::Checkbox(Ask(u"Switch", 0))})});
        fake::Drive& stick = firmware.AddUsbDrive();
        stick.files.Put(u"update.cap", ReadHostFile(GeneratedPath("firmware_images/signed.cap")));
        stick.files.MakeFolder(u"Old");
        // This request is what brings up the update page. The first test reads the variable back
        // as 0 once the page is open, so the page uses the request up.
        firmware.variables.Put(UpdateRequest::kName, UpdateRequest::kGuid, BytesOf(UpdateRequest::kRequested),
                               UpdateRequest::kAttributes);
    }

    // Call this before Open(). With the item stored the page first asks for a source; without it
    // the drives are listed at once.
    void OfferInternet() {
        BoardItemControl items{};
        items.internetUpdate = 1;
        firmware.variables.Put(BoardItemControl::kName, BoardItemControl::kGuid, BytesOf(items));
        InternetUpdate().open = [] {
            calls.push_back("internet");
            QuitSetup();
        };
    }
};

TEST_F(FlashUtilityTest, RefusesEveryImageWithoutTheBoardsVerifier) {
    Open();
    EXPECT_TRUE(ShowsText(u"OVANI PELL Update Utility"));
    // Cleared by opening the page, before any file is picked, so a request does not outlast an
    // update that is given up.
    EXPECT_EQ(firmware.variables.Get<uint8_t>(UpdateRequest::kName, UpdateRequest::kGuid), 0);
    ClickText(u"fs0:\\ [256 MB]");
    EXPECT_TRUE(ShowsText(u"<DIR>"));
    firmware.Press(fake::kEnter);  // the folder's first entry
    ClickText(u"Yes");             // read it
    EXPECT_TRUE(ShowsText(u"Selected file is not a UEFI BIOS!"));
    // The box on the screen does not say why the image was refused; the log line ties it to the
    // missing verifier.
    EXPECT_THAT(firmware.debugLog, testing::HasSubstr("the board has no verifier"));
    ClickText(u"Ok");
    EXPECT_TRUE(ShowsText(u"update.cap"));
    EXPECT_FALSE(firmware.resetType);
}

TEST_F(FlashUtilityTest, EachSourceActsOnItsSecondPress) {
    OfferInternet();
    Open();
    EXPECT_TRUE(ShowsText(u"Please select the BIOS update method."));
    // One press only selects, so the dialog is still up. The single entry in calls shows that this
    // press does not count towards the other source.
    ClickText(u"via Storage Devices(s)");
    EXPECT_TRUE(ShowsText(u"Please select the BIOS update method."));
    ClickText(u"via Internet");
    ClickText(u"Next");
    EXPECT_THAT(calls, testing::ElementsAre("internet"));
}

TEST_F(FlashUtilityTest, LeavesTheSourceDialogForTheDrives) {
    OfferInternet();
    Open();
    ClickText(u"via Storage Devices(s)");
    // The second press on the same entry acts: the dialog closes and the list of drives appears.
    ClickText(u"via Storage Devices(s)");
    EXPECT_FALSE(ShowsText(u"Please select the BIOS update method."));
    EXPECT_TRUE(ShowsText(u"Internet (Offline)"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(FlashUtilityTest, AsksForTheBitlockerKeyFirstWhenTheTpmIsOn) {
    SetupVariable setup{};
    setup.tpm.supportOn = 1;
    firmware.variables.Put(setup);
    Open();
    ClickText(u"fs0:\\ [256 MB]");
    firmware.Press(fake::kEnter);
    EXPECT_TRUE(ShowsText(u"Please back up your Bitlocker recovery key"));
    // Declining ends the try before the file is touched: neither the read question nor the log
    // line of a read may appear.
    ClickText(u"No");
    EXPECT_FALSE(ShowsText(u"Do you want to read this file?"));
    EXPECT_THAT(firmware.debugLog, testing::Not(testing::HasSubstr("flash: read")));
}

TEST_F(FlashUtilityTest, LeavingInTheFlashUpdateBootModeEntersSetup) {
    firmware.Handoff().bootMode = efi::BootMode::FlashUpdate;
    Open();
    EXPECT_TRUE(ShowsText(u"Update failed!"));  // the platform handed over no capsule
    EXPECT_FALSE(ShowsText(u"PellUpdate"));     // the box of the boot mode has no title
    ClickText(u"Ok");
    ClickText(u"Exit");
    ClickText(u"Yes");
    EXPECT_FALSE(ShowsText(u"OVANI PELL Update Utility"));
    // The checkbox of the published main form shows that setup itself is on the screen. Exit and
    // Yes in the recovery boot mode reset the machine instead.
    EXPECT_TRUE(ShowsText(u"Switch"));
}

TEST_F(FlashUtilityTest, LeavingInTheRecoveryBootModeResets) {
    firmware.Handoff().bootMode = efi::BootMode::Recovery;
    Open();
    ClickText(u"Exit");
    ClickText(u"Yes");
    EXPECT_EQ(firmware.resetType, efi::ResetType::Cold);
    EXPECT_EQ(firmware.GetState(), fake::State::Reset);
}

}  // namespace
}  // namespace ovani::test
