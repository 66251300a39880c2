// The full-screen pages that open over the Advanced-mode frame: once left, the frame is the page that dialogs show
// again, with the focus on the row that had it.
#include <gmock/gmock.h>

#include <optional>

#include "setupui/tree/item_node.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

constexpr fake::Key kF1{efi::kScanF1, 0}, kF3{efi::kScanF3, 0}, kF6{efi::kScanF6, 0}, kF9{efi::kScanF9, 0},
    kF10{efi::kScanF10, 0};

class LeavingPages : public SystemTest {
protected:
    LeavingPages() { firmware.AddUsbDrive(); }
    ~LeavingPages() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }
};

void Press(fake::Key key) {
    fake::Current().Press(key);
    WaitForRest();
}

struct PageOverTheFrame {
    const char* name;
    const char16_t* row;    // the row of the Tools tab that has the focus
    const char16_t* shown;  // a text that only the page shows
    void (*open)();
    void (*leave)();
};

TEST_F(LeavingPages, DialogsAfterwardsReturnToTheFrameWithTheRowFocused) {
    const PageOverTheFrame pages[] = {
        {"flash utility", u"Firmware Update", u"OVANI PELL Update Utility", []() { EnterRow(u"Firmware Update"); },
         []() {
             Press(fake::kEsc);  // the source dialog: the drives
             Press(fake::kEsc);
             ClickText(u"Yes");
         }},
        {"internet update page", u"Firmware Update", u"OVANI PELL Update Utility",
         []() { EnterRow(u"Firmware Update"); },
         []() {
             Press(fake::kEsc);  // the source dialog: the drives
             ClickText(u"Internet (Offline)");
             ClickText(u"Cancel");
             Press(fake::kEsc);
             ClickText(u"Yes");
         }},
        {"user profile", u"OVANI User Profile", u"allows you to load or save the BIOS settings",
         []() { EnterRow(u"OVANI User Profile"); },
         []() {
             Press(fake::kEsc);
             ClickText(u"Yes");
         }},
        {"fan page", u"Variable Store Usage", u"Lum-Fan Control", []() { Press(kF6); }, []() { Press(fake::kEsc); }},
        {"search", u"Variable Store Usage", u"Note:", []() { Press(kF9); }, []() { Press(fake::kEsc); }},
        {"favourites", u"Variable Store Usage", u"Setup Tree Map", []() { Press(kF3); }, []() { Press(fake::kEsc); }},
    };
    EnterSetup();
    for (const PageOverTheFrame& page : pages) {
        SCOPED_TRACE(page.name);
        OpenTab(u"Tools");
        FocusRow(page.row);
        page.open();
        ASSERT_TRUE(ShowsText(page.shown));
        page.leave();
        EXPECT_EQ(FocusedRow(), page.row);
        // Each box shows the current page again when it closes, and does so each time.
        for (const auto& [key, button] :
             {std::pair{kF10, u"Cancel"}, std::pair{kF1, u"Ok"}, std::pair{kF10, u"Cancel"}}) {
            Press(key);
            ClickText(button);
            EXPECT_FALSE(ShowsText(page.shown));
            EXPECT_THAT(RowPrompts(), testing::Contains(u"OVANI User Profile"));
            EXPECT_EQ(FocusedRow(), page.row);
        }
    }
}

// Started by the boot mode, the utility stands on the empty page that setup opens on, which has no way out: leaving
// it enters setup. Opened again from a row of setup, it is left for that row, whatever the boot mode.
TEST_F(LeavingPages, TheUtilityOfTheFlashUpdateBootModeOpenedAgainGoesBackToItsRow) {
    firmware.Handoff().bootMode = efi::BootMode::FlashUpdate;
    EnterSetup();
    ASSERT_TRUE(ShowsText(u"Update failed!"));  // the platform handed over no capsule
    ClickText(u"Ok");
    ClickText(u"Exit");
    ClickText(u"Yes");
    EXPECT_FALSE(ShowsText(u"OVANI PELL Update Utility"));
    EXPECT_THAT(RowPrompts(), testing::Not(testing::Contains(u"OVANI User Profile")));  // the first tab

    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened);
        OpenTab(u"Tools");
        EnterRow(u"Firmware Update");
        ASSERT_TRUE(ShowsText(u"OVANI PELL Update Utility"));
        ClickText(u"Ok");  // the capsule of the boot mode is looked for again, and is still missing
        Press(fake::kEsc);
        ClickText(u"Yes");
        EXPECT_FALSE(ShowsText(u"OVANI PELL Update Utility"));
        EXPECT_THAT(RowPrompts(), testing::Contains(u"OVANI User Profile"));
        EXPECT_EQ(FocusedRow(), u"Firmware Update");
    }
    Press(kF1);
    ClickText(u"Ok");
    EXPECT_EQ(FocusedRow(), u"Firmware Update");
}

// Each opening builds the utility's page afresh, so the one it left last time goes: pages kept would pile up, each
// with its widgets, and every later switch of pages and change of language would go through them all.
TEST_F(LeavingPages, TheUtilityOpenedAgainAndAgainLeavesNoPageBehind) {
    EnterSetup();
    OpenTab(u"Tools");
    std::optional<size_t> pages;
    for (int opened = 0; opened < 10; ++opened) {
        SCOPED_TRACE(opened);
        EnterRow(u"Firmware Update");
        ASSERT_TRUE(ShowsText(u"OVANI PELL Update Utility"));
        Press(fake::kEsc);  // the source dialog: the drives
        Press(fake::kEsc);
        ClickText(u"Yes");
        EXPECT_EQ(FocusedRow(), u"Firmware Update");
        if (!pages) pages = PageRoots().size();
        EXPECT_EQ(PageRoots().size(), *pages);
    }
}

}  // namespace
}  // namespace ovani::test
