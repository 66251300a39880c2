// Rows over forms that the reference board does not have.
#include <gmock/gmock.h>

#include "engine/forms/tables.h"
#include "engine/questions/marked_controls.h"
#include "engine/variables/cache.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "setupui/advanced/navigation.h"
#include "setupui/questions/form_ids.h"
#include "setupui/questions/marked_control_actions.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "tests/setupui/forms_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using testing::ElementsAre;

using RowsTest = FormsTest;

// The eight 0xEE bytes make both four-byte questions hold 0xEEEEEEEE, which no option offers. The
// question with a flagged default must fall back to High, the other to Low, although High is
// listed first there too.
TEST_F(RowsTest, AOneOfWithAStrayValueFallsBackInItsWholeWidth) {
    std::fill_n(stored.begin(), 8, 0xEE);
    const auto options = [&](uint8_t defaultFlag) {
        // Both values have zero in their low 16 bits, so a fallback that compared or wrote only
        // two bytes would leave 0 instead of 0x30000 or 0x10000.
        return Opcodes{Option(Text(u"High"), 0x30000, defaultFlag, 4), Option(Text(u"Low"), 0x10000, 0, 4)};
    };
    Open({Form(form::kMain, u"Main",
               {OneOf(Ask(u"With default", 0), options(efi::kIfrOptionDefault), 4),
                OneOf(Ask(u"Without", 4), options(0), 4)})});
    EXPECT_EQ(TextRightOf(u"With default"), u"High");
    EXPECT_EQ(TextRightOf(u"Without"), u"Low");
    // The fallback must be in the working copy too, not just on the screen.
    EXPECT_EQ(ReadAt<uint32_t>(Working(), 0), 0x30000u);
    EXPECT_EQ(ReadAt<uint32_t>(Working(), 4), 0x10000u);
}

// Written by the exit actions of the next test while they run, and reset before each of them, so
// that a stale page cannot pass for a fresh one.
ItemNode* shownAtAction = nullptr;

// An exit action that opens a list of its own finds the page it was chosen from in front; the others leave the
// screen as it is.
TEST_F(RowsTest, AnExitActionThatOpensAListShowsTheCurrentPageFirst) {
    // None of the forms opened here has this id, so the three links lead to no page and count only
    // as special controls.
    constexpr uint16_t kNoForm = 0x7777;
    // The links are told apart by the value in their condition: 12, 13 or 14. "Action" holds 0, so
    // none of the conditions hides its link.
    Open({Form(
        form::kMain, u"Main",
        {Numeric(Ask(u"Action", 0), 1, {}, 0, 99), SuppressIf({EqIdVal(IdAt(0), 12), Link(u"Pick a list", kNoForm)}),
         SuppressIf({EqIdVal(IdAt(0), 13), Link(u"Pick another", kNoForm)}),
         SuppressIf({EqIdVal(IdAt(0), 14), Link(u"Plain action", kNoForm)})})});
    Tables().specialControls = {{.guid = kStoreGuid, .hasKind = true, .kind = SpecialKind::ExitAction}};
    // The page in front is recorded inside the action, because what matters is the screen at that
    // moment and not after HandleSpecialControl returns.
    for (const uint8_t id : {12, 13, 14}) Features().exitActions.push_back({id, [] { shownAtAction = ShownPage(); }});
    // Goes through all pages for the link that carries the given id. The result points into the
    // tables, and is null when no link matches, which the loop below asserts before it
    // dereferences.
    const auto controlOf = [](uint16_t id) -> ControlRecord* {
        for (PageRecord& page : Tables().pages) {
            for (ControlRecord& control : page.controls) {
                if (control.type == ControlType::Ref && GetSpecialControlId(control) == id) return &control;
            }
        }
        return nullptr;
    };
    // A page outside the opened forms, put in front so that it can be told from CurrentPage.
    constexpr PageRow kOther[] = {{.control = GuiControlType::Page, .box = kFullScreen}};
    ItemNode& other = BuildPage(kOther);

    // The list is built once, before the first ShowPage, so the expected page for 12 and 13 is the
    // one that was current at the start. 14 is the plain action, which must still find the other
    // page in front.
    for (const auto& [id, frontPage] :
         {std::pair<uint16_t, ItemNode*>{12, CurrentPage}, {13, CurrentPage}, {14, &other}}) {
        ShowPage(&other);
        shownAtAction = nullptr;
        ControlRecord* control = controlOf(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_TRUE(HandleSpecialControl(*control));
        EXPECT_EQ(shownAtAction, frontPage) << id;
    }
    // This test built the page itself, so it also frees it.
    FreeItemTree(&other);
}

// The same edit is made on three dates that differ only in their storage flag, and each must
// change its own place: the working copy, the wake-up alarm or the clock.
TEST_F(RowsTest, ADateIsWrittenWhereItIsStored) {
    CopyBytes(stored, BytesOf(efi::IfrDateValue{2030, 6, 10}));
    firmware.clock.alarm = {.year = 2031, .month = 7, .day = 20, .hour = 5};
    const auto date = [&](const char16_t* prompt, uint16_t offset, uint8_t storage) {
        return QuestionOp(IfrOp::Date, Ask(prompt, offset), storage);
    };
    Open({Form(form::kMain, u"Main",
               {date(u"Variable", 0, efi::kIfrStorageNormal), date(u"Alarm", 4, efi::kIfrStorageWakeup),
                date(u"Clock", 8, efi::kIfrStorageClock)})});
    // Up raises the day by one and Enter takes the new date: 10 becomes 11 in the variable, 20
    // becomes 21 in the alarm.
    const auto nextDay = [&](const char16_t* prompt) {
        EnterRow(prompt);
        firmware.Press(fake::kUp, fake::kEnter);
    };
    nextDay(u"Variable");
    nextDay(u"Alarm");
    EXPECT_EQ(TextRightOf(u"Variable"), u"06/11/2030");
    EXPECT_EQ(ReadAt<efi::IfrDateValue>(Working())->day, 11);
    EXPECT_EQ(firmware.clock.alarm.day, 21);
    // The question holds a date only, so the alarm's hour must survive the write.
    EXPECT_EQ(firmware.clock.alarm.hour, 5);
    // Checked before the clock's own row is edited: the two edits above must not have touched it.
    EXPECT_EQ(firmware.clock.Now().day, 14);
    nextDay(u"Clock");
    EXPECT_EQ(firmware.clock.Now().day, 15);
}

TEST_F(RowsTest, AValueThatAsksForItIsReadAgainEverySecond) {
    Open({Form(form::kMain, u"Main",
               {Numeric(Ask(u"Live", 0), 1, {Op(IfrOp::Refresh, uint8_t{1})}, 0, 99),
                Numeric(Ask(u"Still", 1), 1, {}, 0, 99)})});
    // The variable is changed behind the open page. After 1100, just over one second, the row with
    // a Refresh of 1 shows 42, while the other keeps the 0 it was opened with.
    stored[0] = stored[1] = 42;
    firmware.variables.Put(u"Store", kStoreGuid, stored);
    firmware.RunFor(1100);
    EXPECT_EQ(TextRightOf(u"Live"), u"42");
    EXPECT_EQ(TextRightOf(u"Still"), u"0");
    // A value that is read again is not a change by the user, so it must not count as one.
    EXPECT_FALSE(Changes().valuesChanged);
}

// Four characters of two bytes fill bytes 0 to 7, and byte 8 belongs to the neighbour. The fifth
// typed character is dropped, and neither it nor a terminator may overwrite the 0x55.
TEST_F(RowsTest, ATextThatFillsItsFieldLeavesItsNeighbourAlone) {
    stored[8] = 0x55;
    Open({Form(form::kMain, u"Main", {String(Ask(u"Name", 0), 0, 4)})});
    TypeIntoRow(u"Name", u"a-cde");
    EXPECT_EQ(TextRightOf(u"Name"), u"a-cd");
    EXPECT_EQ(Working()[8], 0x55);
}

TEST_F(RowsTest, ATextKeepsEveryDashAndPlusTypedIntoIt) {
    constexpr uint16_t kOffset = 8;
    constexpr uint8_t kLength = 24;
    Open({Form(form::kMain, u"Main", {String(Ask(u"Address", kOffset), 0, kLength)})});
    // The second text has exactly 24 characters and fills the field. The shorter one after it
    // shows that nothing of the longer text is left behind.
    for (const std::u16string_view typed : {u"my-host", u"http://boot-server/x.efi", u"a+b-c"}) {
        TypeIntoRow(u"Address", typed);
        EXPECT_EQ(TextRightOf(u"Address"), typed);
        EXPECT_EQ(TextFromBytes(Working().subspan(kOffset, 2 * kLength)), typed);
    }
}

TEST_F(RowsTest, TheFocusLeavesARowThatHidesItself) {
    // "Goes" is hidden by its own value: entering it turns 0 into 1, which makes its condition
    // true while it has the focus. The focus must then move to the row that remains.
    Open({Form(form::kMain, u"Main",
               {Checkbox(Ask(u"Stays", 1)), SuppressIf({EqIdVal(IdAt(0), 1), Checkbox(Ask(u"Goes", 0))})})});
    EnterRow(u"Goes");
    EXPECT_THAT(RowPrompts(), ElementsAre(u"Stays"));
    EXPECT_EQ(FocusedRow(), u"Stays");
}

TEST_F(RowsTest, ReadoutsStandBesideTheirQuestionAndFollowTheBoard) {
    static int timing = 16;
    Features().dramReadoutCount = [](StringId) { return std::optional<uint8_t>(1); };
    // With a count of 1 the row shows two readouts, channel 0 as 16 and channel 1 as 17, ahead of
    // the question's own value.
    Features().dramReadoutText = [](StringId, uint8_t channel) { return Format(u"%d", timing + channel); };
    Open({Form(form::kTuning, u"Tuning", {OneOf(Ask(u"Latency", 0), {Option(Text(u"Auto"), 0)})})});
    EXPECT_EQ(TextRightOf(u"Latency"), u"16");
    EXPECT_EQ(TextRightOf(u"16"), u"17");
    EXPECT_EQ(TextRightOf(u"17"), u"Auto");

    timing = 20;
    // While the mouse is busy the readouts are not renewed, so 16 stays on the screen although the
    // board already gives 20. Once it is free, the next 3000 bring the new text.
    firmware.mouse.busy = true;
    firmware.RunFor(3100);
    EXPECT_EQ(TextRightOf(u"Latency"), u"16");
    firmware.mouse.busy = false;
    firmware.RunFor(3000);
    EXPECT_EQ(TextRightOf(u"Latency"), u"20");
}

TEST_F(RowsTest, ThePathOfPagesThatAreEachOthersParentsEnds) {
    Open({Form(form::kMain, u"Main", {Link(u"To A", 2)}), Form(2, u"A", {Link(u"To B", 3)}), Form(3, u"B", {})});
    PageRecord& b = *FindSetupPageByFormId(3);
    EXPECT_EQ(GetPagePath(b.index), u"Main\\A\\B");
    // Makes a ring: B's parent is A and A's parent is now B. The walk up from B must stop when it
    // meets B again, which gives A\B without Main, instead of running for ever.
    FindSetupPageByFormId(2)->parent = b.index;
    EXPECT_EQ(GetPagePath(b.index), u"A\\B");
}

// Keys that come faster than the screen, as from a fast typist or a paste, all reach a field that is typed into, Enter
// too; elsewhere a held arrow key still stops when it is let go.
TEST_F(RowsTest, KeysQueuedTogetherAllReachAnEditBoxAndNoOtherRow) {
    Open({Form(
        form::kMain, u"Main",
        {String(Ask(u"Name", 0), 0, 10), Numeric(Ask(u"Level", 20), 2, {}, 0, 9999), Checkbox(Ask(u"Last", 30))})});
    FocusRow(u"Name");
    // All keys are queued before the program runs, so they are waiting together when the first one
    // is handled. The closing \r is the Enter that takes the text.
    firmware.keyboard.Queue(u"qwerty\r");
    firmware.program.Settle();
    EXPECT_EQ(TextFromBytes(Working().subspan(0, 20)), u"qwerty");

    FocusRow(u"Level");
    firmware.keyboard.Queue(u"1500\r");
    firmware.program.Settle();
    // The number is stored low byte first: 1500 is 0xDC, then 0x05.
    EXPECT_EQ(Working()[20] | Working()[21] << 8, 1500);

    FocusRow(u"Last");
    // Only the first of the three Ups may act. If all did, the focus would run on past "Level".
    for (int held = 0; held < 3; ++held) firmware.keyboard.Queue(fake::kUp);
    firmware.program.Settle();
    EXPECT_EQ(FocusedRow(), u"Level");
}

// A column of boxes is no place for a held key to run on: the first queued key that leaves the box, or steps its value,
// is acted on and those behind it are dropped, as on any other row. What is typed before it still reaches the box.
TEST_F(RowsTest, AKeyHeldOverAColumnOfBoxesStopsWhenItIsLetGo) {
    Open({Form(form::kMain, u"Main",
               {String(Ask(u"Text 1", 0), 0, 8), String(Ask(u"Text 2", 16), 0, 4), String(Ask(u"Text 3", 24), 0, 4),
                String(Ask(u"Text 4", 32), 0, 4), Numeric(Ask(u"Number 1", 40), 2, {}, 0, 9999),
                Numeric(Ask(u"Number 2", 42), 2, {}, 0, 9999), Numeric(Ask(u"Number 3", 44), 2, {}, 0, 9999),
                Numeric(Ask(u"Number 4", 46), 2, {}, 0, 9999)})});
    const auto number = [](size_t offset) { return Working()[offset] | Working()[offset + 1] << 8; };
    struct Held {
        const char16_t* from;
        std::u16string typed;
        fake::Key key;
        const char16_t* to;
    };
    // Each case queues three arrows but expects the focus one row away. In the last two, the typed
    // characters come first and must reach the box before the arrow leaves it.
    for (const auto& [from, typed, key, to] : {
             Held{u"Text 4", u"", fake::kUp, u"Text 3"},
             Held{u"Number 4", u"", fake::kUp, u"Number 3"},
             Held{u"Text 2", u"", fake::kDown, u"Text 3"},
             Held{u"Number 1", u"", fake::kDown, u"Number 2"},
             Held{u"Text 3", u"ab", fake::kUp, u"Text 2"},
             Held{u"Number 2", u"12", fake::kDown, u"Number 3"},
         }) {
        FocusRow(from);
        firmware.keyboard.Queue(typed);
        for (int held = 0; held < 3; ++held) firmware.keyboard.Queue(key);
        firmware.program.Settle();
        EXPECT_EQ(FocusedRow(), to) << ToUtf8(from) << " " << ToUtf8(typed);
    }
    // Leaving a box by an arrow key stores what was typed, without Enter: "ab" in Text 3 and 12 in
    // Number 2.
    EXPECT_EQ(TextFromBytes(Working().subspan(24, 8)), u"ab");
    EXPECT_EQ(number(42), 12);

    // '+' and '-' step a number, and held they are dropped as on a switch; in a text that is being typed they are
    // characters, as spaces are.
    FocusRow(u"Number 3");
    // The first plus steps 0 to 1 and the two behind it are dropped, so the result is 1 and not 3.
    firmware.keyboard.Queue(u"+++");
    firmware.program.Settle();
    EXPECT_EQ(number(44), 1);
    FocusRow(u"Text 1");
    // Eight characters, just what Text 1 holds, so each dash, plus and space must have arrived.
    firmware.keyboard.Queue(u"a-b+ c -\r");
    firmware.program.Settle();
    EXPECT_EQ(TextFromBytes(Working().subspan(0, 16)), u"a-b+ c -");
    EXPECT_EQ(FocusedRow(), u"Text 1");
}

TEST_F(RowsTest, PagesEnteredFromTheFavouritesLeadBackThere) {
    // The page is looked up when the favourites are asked for, not here, where the forms are not
    // open yet.
    Features().favouriteQuestions = [] { return std::vector{&FindSetupPageByFormId(2)->controls.front()}; };
    Open({Form(form::kFavourites, u"Mine", {}), Form(form::kMain, u"Main", {Link(u"To A", 2)}),
          Form(2, u"A", {Link(u"To B", 3)}), Form(3, u"B", {Checkbox(Ask(u"Deep", 0))})});
    OpenTab(u"Mine");
    EnterRow(u"To B");
    // The path and Esc follow the way the user came, through "Mine", and not B's place under A.
    EXPECT_TRUE(FindText(u"Mine\\B"));
    firmware.Press(fake::kEsc);
    EXPECT_EQ(CurrentPageIndex, FindSetupPageByFormId(form::kFavourites)->index);

    // A jump does not come from the favourites, so the path is again that of the page's parents.
    JumpToQuestion(FindSetupPageByFormId(3)->controls.front());
    WaitForRest();
    EXPECT_TRUE(FindText(u"Main\\A\\B"));
    EXPECT_EQ(FocusedRow(), u"Deep");
}

}  // namespace
}  // namespace ovani::test
