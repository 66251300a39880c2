// Favourites: the list that a first visit starts with, F3's page that adds and removes questions, the My Favorites tab
// on which they are edited, and what a save keeps.
#include <gmock/gmock.h>

#include "include/variables/favourites.h"
#include "platform/base/strings.h"
#include "setupui/favourites/favourite_list.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// UEFI reports keys such as these by scan code, with a character of 0.
constexpr fake::Key kF3{efi::kScanF3, 0}, kF4{efi::kScanF4, 0}, kF10{efi::kScanF10, 0}, kDelete{efi::kScanDelete, 0};
// The tree's toolbar: its buttons' centres.
constexpr int kUpButton = 162, kDownButton = 192, kExpandButton = 222, kToolbar = 641;

class Favourites : public SystemTest {
protected:
    // Setup is closed only if it still runs: the parser test never enters it, and the test of Save
    // Changes & Exit has already left it.
    ~Favourites() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    void OpenFavouritesPage() {
        firmware.Press(kF3);
        WaitForRest();
    }

    void PressToolbar(int button) {
        firmware.Click(button, kToolbar);
        WaitForRest();
    }

    // Opening the tab is part of the call, so setup stands on My Favorites afterwards and a test
    // can go on to ChooseOption or FocusRow there. A check of the page shown before has to come
    // first.
    std::vector<std::u16string> TabRows() {
        OpenTab(u"My Favorites");
        return RowPrompts();
    }

    // F10 asks and Enter confirms. A failed ASSERT returns from this helper alone, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop as well. The recorded reset is cleared at the end
    // because the tests enter setup again on the same firmware, whose variables carry over what
    // was saved.
    void SaveAndReset() {
        firmware.Press(kF10);
        WaitForRest();
        firmware.Press(fake::kEnter);
        ASSERT_EQ(firmware.GetState(), fake::State::Reset);
        firmware.resetType.reset();
    }

    // Null when no list is stored, which the tests use as proof that a save wrote none.
    const fake::Variable* StoredList() { return firmware.variables.Find(MyFavVariable::kName, MyFavVariable::kGuid); }
};

TEST_F(Favourites, AStoredListLosesItsRepeatsItsPartialRecordAndWhatIsTooMany) {
    const FavouriteEntry a{1, 0, 10009}, b{2, 0, 10010};
    std::vector<FavouriteEntry> entries{a, b, a, b};
    Bytes stored(reinterpret_cast<const uint8_t*>(entries.data()),
                 reinterpret_cast<const uint8_t*>(entries.data() + entries.size()));
    // One byte more than four whole records. It cannot make a fifth, so a, b, a, b and the stray
    // byte parse to a, b: the first of each, in stored order.
    stored.push_back(7);
    EXPECT_THAT(ParseFavourites(stored), ElementsAre(a, b));

    std::vector<FavouriteEntry> many;
    // The 1000 keys all differ, so no entry is dropped as a repeat and the size that comes back is
    // set by the limit alone.
    for (uint16_t key = 0; key < 1000; ++key) many.push_back({key, 0, 10009});
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(many.data()), many.size() * sizeof(FavouriteEntry));
    EXPECT_EQ(ParseFavourites(bytes).size(), kMaxFavourites);
}

TEST_F(Favourites, AFirstVisitStartsWithTheDefaultQuestions) {
    EnterSetup();
    const auto rows = TabRows();
    EXPECT_THAT(rows, Contains(u"Memory Frequency"));
    EXPECT_THAT(rows, Contains(u"Fast Boot"));
}

TEST_F(Favourites, AnAddedQuestionIsEditedOnTheTabAndKeptAfterTheReset) {
    EnterSetup();
    OpenFavouritesPage();
    EXPECT_TRUE(ShowsText(u"Setup Tree Map"));
    ClickText(u"Tuning");
    ClickText(u"Overclock Tuner");
    // The click put the focus on the question in the tree; Enter adds the focused one to the list.
    firmware.Press(fake::kEnter);
    WaitForRest();
    SaveScreenshot("favourites_page");
    firmware.Press(fake::kEsc);
    WaitForRest();
    ASSERT_THAT(TabRows(), Contains(u"Overclock Tuner"));
    ChooseOption(u"Overclock Tuner", u"Manual");
    ASSERT_NO_FATAL_FAILURE(SaveAndReset());
    ASSERT_NE(StoredList(), nullptr);

    // A second entry has only the stored variables to go by, so the row shows that the list was
    // kept and "Manual" that the value set through the tab was kept too.
    EnterSetup();
    EXPECT_THAT(TabRows(), Contains(u"Overclock Tuner"));
    FocusRow(u"Overclock Tuner");
    EXPECT_EQ(TextRightOf(u"Overclock Tuner"), u"Manual");
}

TEST_F(Favourites, OnlySaveAndResetWritesTheList) {
    EnterSetup();
    ASSERT_THAT(TabRows(), Contains(u"Memory Frequency"));
    OpenTab(u"Tuning");
    ChooseOption(u"Overclock Tuner", u"Manual");
    OpenTab(u"Exit");
    EnterRow(u"Save Changes & Exit");
    firmware.Press(fake::kEnter);
    WaitForRest();
    ASSERT_NE(firmware.GetState(), fake::State::Running);
    // Proves that the save took place. Without it, the missing list below could just as well come
    // from a save that never happened.
    EXPECT_EQ(StoredValue(u"Overclock Tuner"), 1u);
    EXPECT_EQ(StoredList(), nullptr);
}

// The list is longer than its area: the row added at its end is brought into sight, and the tree keeps the focus.
TEST_F(Favourites, AnAddedFavouriteComesIntoSightAtTheEndOfTheList) {
    // The tree and the list can show the same prompt at once, so ShowsText cannot tell them apart.
    // A text counts only if it starts at x 624 or further right, where the list is, and ends at or
    // above y 504, the list's lower edge.
    const auto inTheList = [](std::u16string_view prompt) {
        for (const VisibleText& text : VisibleTexts()) {
            if (text.text == prompt && text.rect.left >= 624 && text.rect.bottom <= 504) return true;
        }
        return false;
    };
    EnterSetup();
    OpenFavouritesPage();
    ClickText(u"Tuning");
    // The opened branch already shows the prompt in the tree, but it is not yet in the list.
    ASSERT_FALSE(inTheList(u"Overclock Tuner"));
    ClickText(u"Overclock Tuner");
    firmware.Press(fake::kEnter);
    WaitForRest();
    SaveScreenshot("favourites_added");
    EXPECT_TRUE(inTheList(u"Overclock Tuner"));
    EXPECT_EQ(FocusedText(), u"Overclock Tuner");
    EXPECT_FALSE(inTheList(u"Memory Frequency"));  // the first of the list, now above the area
}

TEST_F(Favourites, DeleteAllStaysEmptyAfterTheResetAndRecoverDefaultBringsTheListBack) {
    EnterSetup();
    OpenFavouritesPage();
    ClickText(u"Delete All");
    EXPECT_FALSE(ShowsText(u"Memory Frequency"));
    firmware.Press(fake::kEsc);
    WaitForRest();
    EXPECT_THAT(TabRows(), IsEmpty());
    OpenTab(u"Tuning");
    ChooseOption(u"Overclock Tuner", u"Manual");
    ASSERT_NO_FATAL_FAILURE(SaveAndReset());
    // An emptied list leaves no variable, yet the tab is still empty at the next entry. A missing
    // variable alone therefore does not mean a first visit, which would bring the default
    // questions.
    EXPECT_EQ(StoredList(), nullptr);

    EnterSetup();
    EXPECT_THAT(TabRows(), IsEmpty());
    OpenFavouritesPage();
    ClickText(u"Recover Default");
    EXPECT_TRUE(ShowsText(u"Memory Frequency"));
    firmware.Press(fake::kEsc);
    WaitForRest();
    EXPECT_THAT(TabRows(), Contains(u"Memory Frequency"));
}

TEST_F(Favourites, TheTreesToolbarTurnsItsPagesAndOpensOrClosesEveryBranchFromTheTop) {
    EnterSetup();
    OpenFavouritesPage();
    ClickText(u"Advanced");
    PressToolbar(kExpandButton);
    EXPECT_TRUE(ShowsText(u"collapse all"));
    // One question near the top of the opened tree and one beyond its first page: which of the two
    // is visible tells the page that the tree stands on.
    ASSERT_TRUE(ShowsText(u"Simultaneous Multithreading"));
    ASSERT_FALSE(ShowsText(u"Resizable BAR"));
    SaveScreenshot("favourites_tree_expanded");

    PressToolbar(kDownButton);
    EXPECT_FALSE(ShowsText(u"Simultaneous Multithreading"));
    EXPECT_TRUE(ShowsText(u"Resizable BAR"));
    SaveScreenshot("favourites_tree_scrolled");
    PressToolbar(kUpButton);
    EXPECT_TRUE(ShowsText(u"Simultaneous Multithreading"));

    // The button is a toggle whose text names what the next press does. The tree is back at its
    // top here, so the question vanishes because its branch closed, not because it scrolled away.
    PressToolbar(kExpandButton);
    EXPECT_TRUE(ShowsText(u"expand all"));
    EXPECT_FALSE(ShowsText(u"Simultaneous Multithreading"));

    // Opening every branch starts at the top, however far down the tree was. Three branches are opened by their marks.
    const auto branchY = [](std::u16string_view branch) {
        for (const VisibleText& text : VisibleTexts()) {
            if (text.text == branch && text.rect.left < 600) return text.CenterY();
        }
        ADD_FAILURE() << ToUtf8(branch) << " is not in the tree";
        return 0;
    };
    for (const auto* branch : {u"Power Management", u"USB Configuration", u"PCI Express", u"Onboard Devices",
                               u"Storage Configuration", u"CPU Configuration"}) {
        // The height is looked up anew before each click, since a branch that opens moves those
        // below it.
        firmware.Click(152, branchY(branch));
        WaitForRest();
    }
    firmware.Click(kDownButton, kToolbar);
    PressToolbar(kDownButton);
    // The tree has to be away from its top first, or the check after the next press would prove
    // nothing.
    ASSERT_FALSE(ShowsText(u"Simultaneous Multithreading"));
    PressToolbar(kExpandButton);
    EXPECT_TRUE(ShowsText(u"Simultaneous Multithreading"));

    // What the button does next holds for every tree, and until setup ends.
    firmware.Press(fake::kEsc);
    WaitForRest();
    OpenFavouritesPage();
    ClickText(u"Tuning");
    // The button was last pressed on the Advanced tree, before the page was closed. Tuning's
    // showing the same text means that the state belongs neither to one tree nor to one opening of
    // the page.
    EXPECT_TRUE(ShowsText(u"collapse all"));
}

// Every tree shows its branches as the toolbar's button says they are: one passed by while another tree's were opened,
// and each tree of a page made anew at the next opening.
TEST_F(Favourites, EveryTreeShowsItsBranchesAsTheToolbarSays) {
    EnterSetup();
    OpenFavouritesPage();
    ClickText(u"Advanced");
    // This visit builds the Advanced tree with its branches closed, so that the press made on
    // Tuning has an older tree to catch up.
    ASSERT_FALSE(ShowsText(u"Simultaneous Multithreading"));
    ClickText(u"Tuning");
    PressToolbar(kExpandButton);
    ClickText(u"Advanced");
    EXPECT_TRUE(ShowsText(u"collapse all"));
    EXPECT_TRUE(ShowsText(u"Simultaneous Multithreading"));
    firmware.Press(fake::kEsc);
    WaitForRest();

    OpenFavouritesPage();
    ClickText(u"Advanced");
    SaveScreenshot("favourites_reopened_expanded");
    EXPECT_TRUE(ShowsText(u"collapse all"));
    EXPECT_TRUE(ShowsText(u"Simultaneous Multithreading"));
    // A single press closes the branches, so the reopened page's button and its trees agree on the
    // state they start from.
    PressToolbar(kExpandButton);
    EXPECT_TRUE(ShowsText(u"expand all"));
    EXPECT_FALSE(ShowsText(u"Simultaneous Multithreading"));
}

// The hint tells only what the rows do: Enter on a question adds it, and a favourite's x removes it.
TEST_F(Favourites, TheHintTellsWhatTheRowsDo) {
    EnterSetup();
    OpenFavouritesPage();
    const auto hint = FindTextContaining(u"My Favorites");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text.find(u'+'), std::u16string::npos) << "no tree row draws a +";
    const auto row = FindTextContaining(u"VRM Spread Spectrum");
    ASSERT_TRUE(row);
    constexpr int kRowTextX = 8, kRowWidth = 358, kMarkFromRight = 10;
    // The x has no text to find, so its place is reckoned from the prompt's: back 8 to the row's
    // left edge, on 358 to its right edge, then 10 inwards. A prompt that starts at 640 gives a
    // click at 640 - 8 + 358 - 10 = 980.
    firmware.Click(row->rect.left - kRowTextX + kRowWidth - kMarkFromRight, row->CenterY());
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"VRM Spread Spectrum"));
}

TEST_F(Favourites, AFavouriteIsRemovedWithDeleteAndF4JumpsToIt) {
    EnterSetup();
    OpenFavouritesPage();
    ClickText(u"VRM Spread Spectrum");
    firmware.Press(kDelete);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"VRM Spread Spectrum"));
    EXPECT_EQ(FocusedText(), u"CPU Load-line Calibration");  // the one above
    ClickText(u"Memory Frequency");
    firmware.Press(kDelete);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Memory Frequency"));
    EXPECT_EQ(FocusedText(), u"DRAM Timing Control");  // the first, with none above
    ClickText(u"Virtualization");
    firmware.Press(kF4);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Setup Tree Map"));
    // Checked before TabRows, which opens My Favorites and so leaves the row that F4 jumped to.
    EXPECT_EQ(FocusedRow(), u"Virtualization");
    EXPECT_THAT(TabRows(), Not(Contains(u"Memory Frequency")));
    EXPECT_THAT(TabRows(), Not(Contains(u"VRM Spread Spectrum")));
}

}  // namespace
}  // namespace ovani::test
