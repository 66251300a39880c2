// Fixed pages as the features build them: tables, styles, items and page switching.
#include <gmock/gmock.h>

#include "gui/controls/control.h"
#include "gui/controls/option_list.h"
#include "include/main_formset.h"
#include "setupui/advanced/frame.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/board_fields.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "tests/setupui/forms_fixture.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;

enum : NodeId { kBand = 1, kMessage, kSwitch, kButton };

std::vector<std::string> calls;

void CloseDialog(BoardItem& item) {
    calls.push_back("close");
    FreeItemTree(&item.Node().Root());
    ShowCurrentPage();
}

constexpr PageRow kDialog[] = {
    {.control = GuiControlType::Page, .box = kFullScreen, .handler = CloseDialog},
    {.id = kBand, .control = GuiControlType::Page, .box = {0, 229, 1024, 350}, .style = {&theme::kRaisedArea}},
    {.id = kMessage,
     .parent = kBand,
     .control = GuiControlType::Label,
     .box = {225, 50, 600},
     .style = {&theme::kTitle}},
    {.id = kSwitch,
     .parent = kBand,
     .control = GuiControlType::ToggleSwitch,
     .box = {225, 150},
     .style = {&theme::kSwitch},
     .handler = [](BoardItem& item) { calls.push_back(item.Value().Number() ? "on" : "off"); }},
    {.id = kButton,
     .parent = kBand,
     .control = GuiControlType::Button,
     .box = {520, 305, 130, 35},
     .style = {&theme::kButton},
     .handler = CloseDialog},
};

class PageTest : public FormsTest {
protected:
    void SetUp() override {
        Open({Form(form::kMain, u"Main", {ifr::Checkbox(Ask(u"First", 0)), ifr::Checkbox(Ask(u"Second", 1))})});
    }

    WeakNode ShowDialog(bool hidesKeyboard = false) {
        ItemNode& page = BuildPage(kDialog);
        page.hidesKeyboard = hidesKeyboard;
        BoardItemOf(page, kMessage).SetValue(u"A question");
        BoardItemOf(page, kButton).SetValue(u"Done");
        ShowPage(&page);
        WaitForRest();
        return page;
    }
};

TEST(Style, OverridesItsBaseAndScalesDistancesButNotColours) {
    SetScreenScale(1920, 1080);
    constexpr static Style kBase{nullptr, {{Attribute::Width, 10}, {Attribute::TextColor, 0xFF102030}}};
    const AttributeList list = BuildAttributeList({&kBase, {{Attribute::Height, 786}}}, {.x = -10, .width = 1024});
    const Attributes attributes(list.data(), list.size());
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(attributes.Find(Attribute::X), -18);
    EXPECT_EQ(attributes.Find(Attribute::Width), 1920);
    EXPECT_EQ(attributes.Find(Attribute::Height), 1105);
    EXPECT_EQ(attributes.Find<uint32_t>(Attribute::TextColor), 0xFF102030);
}

TEST(PageTable, LeavesOutARowWithAllBelowIt) {
    constexpr NodeId kWithoutSwitch[] = {kSwitch}, kWithoutBand[] = {kBand};
    const ItemNode& page = BuildPage(kDialog, kWithoutSwitch);
    EXPECT_EQ(FindNodeById(page, kSwitch), nullptr);
    EXPECT_EQ(FindNodeById(page, kButton)->Parent(), FindNodeById(page, kBand));
    EXPECT_TRUE(BuildPage(kDialog, kWithoutBand).Children().empty());
    FreeAllPages();
}

TEST_F(PageTest, ADialogTakesTheKeysAndGivesTheFocusBack) {
    FocusRow(u"Second");
    ShowDialog();
    firmware.Press(fake::kEnter, fake::kEnter, fake::kEsc);
    EXPECT_THAT(calls, ElementsAre("on", "off", "close"));
    EXPECT_TRUE(confirmations.empty());
    EXPECT_EQ(Working()[1], 0);
    EXPECT_EQ(FocusedRow(), u"Second");
    EXPECT_TRUE(ShowsText(u"About Second"));
}

TEST_F(PageTest, AButtonMayFreeItsOwnPage) {
    const WeakNode page = ShowDialog();
    const WeakNode button = FindNodeById(*page, kButton);
    ClickText(u"Done");
    EXPECT_FALSE(page || button);
    EXPECT_FALSE(FindText(u"A question"));
    EXPECT_TRUE(IsAdvancedFrameShown());
}

TEST_F(PageTest, APageBehindADialogIsKeptUpToDateWithoutTakingTheFocus) {
    const WeakNode lower = ShowDialog();
    const WeakNode upper = ShowDialog();
    BoardItemOf(*lower, kMessage).SetValue(u"Changed");
    SyncNodeWidgets(*lower);
    firmware.Press(fake::kEnd, fake::kDown, fake::kEnd);
    EXPECT_TRUE(FocusedNode()->IsWithin(*upper));

    ShowPage(lower);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Changed"));
    EXPECT_FALSE(upper->View()->GetVisible());
}

TEST_F(PageTest, HotKeysRunOnceAndOnlyF12UnderADialog) {
    Features().hotKeys = {{efi::kScanF3, [] { calls.push_back("F3"); }},
                          {efi::kScanF12, [] { calls.push_back("F12"); }}};
    firmware.Press(fake::F(3), fake::F(3).With(efi::kLeftAltPressed));
    GetPopupSelection().dialogActive = true;
    firmware.Press(fake::F(3), fake::F(12));
    EXPECT_THAT(calls, ElementsAre("F3", "F12"));
}

TEST_F(PageTest, TheOnScreenKeyboardStepsAsideForADialogAndComesBack) {
    static bool open = true;
    Features().isKeyboardOpen = [] { return open; };
    Features().toggleKeyboard = [] { open = !open; };
    ShowDialog(true);
    EXPECT_FALSE(open);
    firmware.Press(fake::kEsc);
    EXPECT_TRUE(open);
}

TEST(BoardFields, KeepTheDateARealOne) {
    const struct {
        TimeField field;
        uint64_t typed;
        uint16_t year;
        uint8_t month, day, hour;
    } kCases[] = {
        {TimeField::Year, 2023, 2023, 2, 28, 9}, {TimeField::Year, 1997, 1998, 2, 28, 9},
        {TimeField::Year, 2098, 2097, 2, 28, 9}, {TimeField::Year, 2000, 2000, 2, 29, 9},
        {TimeField::Month, 13, 2024, 12, 29, 9}, {TimeField::Day, 31, 2024, 2, 29, 9},
        {TimeField::Day, 0, 2024, 2, 1, 9},      {TimeField::Hour, 24, 2024, 2, 29, 0},
    };
    for (const auto& c : kCases) {
        efi::Time time{.year = 2024, .month = 2, .day = 29, .hour = 9};
        SetTimeField(time, c.field, c.typed);
        EXPECT_EQ(std::tie(time.year, time.month, time.day, time.hour), std::tie(c.year, c.month, c.day, c.hour))
            << c.typed;
    }
    EXPECT_EQ(ClampOctet(OctetKind::FirstOfHost, 230), 223);
    EXPECT_EQ(ClampOctet(OctetKind::Other, 256), 255);
}

}  // namespace
}  // namespace ovani::test
