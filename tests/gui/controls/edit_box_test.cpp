/*
 * Drives an edit box with simulated keys and clicks and checks what it shows, what it commits and
 * what it asks of its host. The fixture is that host: it counts range errors and remembers which
 * on-screen keyboard is open. Typed keys change the shown text first; Enter or losing the focus
 * then checks it and either notifies the owner with an Activate or brings the old value back.
 * Commits are read from the notifications recorded by the base fixture, and reading them empties
 * the record, so each check covers only what happened since the last one.
 */
#include "gui/controls/edit_box.h"

#include "gui/containers/page_container.h"
#include "gui/controls/button.h"
#include "gui/text/text_box.h"
#include "platform/base/strings.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using enum Attribute;
using testing::ElementsAre;
using testing::IsEmpty;

class EditBox : public GuiTest, public EditBoxHost {
protected:
    EditBox() { SetEditBoxHost(this); }
    // The host is registered as a plain pointer to this fixture, so it is withdrawn before the
    // fixture goes away.
    ~EditBox() override { SetEditBoxHost(nullptr); }

    // Each call adds another box and points the member at it; an earlier box stays on the desktop.
    // Options and type are set before the value they apply to. With commitOnChange the plus and
    // minus steps commit at once, and the first key typed replaces the value; without it, typing
    // adds to the end.
    void Make(GuiValueType type, OptionSet options, GuiValue value, bool commitOnChange = false) {
        box =
            Add<CEditBox>(Desktop(), {{Width, 300}, {Height, 30}, {Focusable, true}, {CommitOnChange, commitOnChange}});
        box->SetOptions(std::move(options));
        box->SetValueType(type);
        box->SetValue(std::move(value));
        Focus(box);
    }
    void MakeTenToTwoHundred(int value, bool commitOnChange) {
        Make(GuiValueType::Unsigned8, NumberBounds{10, 200, 5, DisplayBase::UnsignedDecimal}, value, commitOnChange);
    }
    // Needs the box focused, since the loop ends only when Backspace has emptied it. An empty
    // argument just clears the box.
    void Retype(std::u16string_view text) {
        while (!Shown().empty()) firmware.Press(fake::kBackspace);
        firmware.Type(text);
    }
    void Enter(std::u16string_view text) {
        Retype(text);
        firmware.Press(fake::kEnter);
    }
    std::u16string Shown() const { return box->GetTextBox().GetText(); }
    // Keeps the values of Activate notifications from any control, not just the box, and drops all
    // other events, so a later look at the events will not find them.
    std::vector<GuiValue> TakeCommits() {
        std::vector<GuiValue> values;
        for (const Notification& notification : std::exchange(notifications, {})) {
            if (notification.event == ControlEvent::Activate) values.push_back(notification.value);
        }
        return values;
    }

    // As the real message box does, this takes the focus away and gives it back.
    void ReportInvalidRange(ItemDescriptor*) override {
        // Losing the focus is itself a moment when the box checks its text. Moving it here would
        // therefore produce a second report if the box still held the refused number, which is why
        // the tests count errors exactly.
        ++errors;
        GetFocusChain().Unfocus(box->GetView());
        Focus(box);
    }
    void OpenKeyboard(KeyboardLayout layout) override { keyboard = layout; }
    void CloseKeyboard() override { keyboard.reset(); }
    bool KeyboardHoldsPointer() override { return false; }
    // The stored layout doubles as the shown state: it has a value from opening to closing.
    bool KeyboardIsShown() override { return keyboard.has_value(); }

    CEditBox* box = nullptr;
    CButton* other = Add<CButton>(Desktop(), {{Y, 100}, {Width, 100}, {Height, 30}});
    int errors = 0;
    std::optional<KeyboardLayout> keyboard;
};

// The values are chosen to look valid if handled carelessly: 203 rounds down to 200 if the step is
// applied before the range check, and 300 cut to eight bits is 44. The last one does not fit 64
// bits. Enter on an empty box counts as an error too.
TEST_F(EditBox, RefusesNumbersOutsideTheRangeOnceAndShowsTheOldValue) {
    MakeTenToTwoHundred(50, true);
    for (const auto* typed : {u"7", u"203", u"300", u"", u"99999999999999999999"}) {
        Enter(typed);
        EXPECT_EQ(std::exchange(errors, 0), 1);
        EXPECT_EQ(Shown(), u"50");
    }
    EXPECT_THAT(TakeCommits(), IsEmpty());
}

TEST_F(EditBox, SnapsToTheStepAndShowsWhatItsOwnerAnswers) {
    MakeTenToTwoHundred(50, false);
    // Steps of 5 from 10 give 120 and 125 around 123. The box rounds down, although 125 is nearer.
    Enter(u"123");
    EXPECT_EQ(Shown(), u"120");
    EXPECT_THAT(TakeCommits(), ElementsAre(120));

    onNotify = [this](ItemDescriptor*, const ControlNotification& notification) {
        // The owner sets a value while the commit is still being delivered. 15 is valid, yet the
        // box must show the owner's 120 afterwards and not put the typed number back.
        if (notification.event == ControlEvent::Activate) box->SetValue(120);
    };
    Enter(u"15");
    EXPECT_EQ(Shown(), u"120");
}

TEST_F(EditBox, StepsStopAtTheBoundsWithoutWrapping) {
    MakeTenToTwoHundred(195, true);
    firmware.Type(u"++");
    box->SetValue(15);
    firmware.Type(u"--");
    // A step at a bound still commits the unchanged value, hence 200 and 10 twice each.
    EXPECT_THAT(TakeCommits(), ElementsAre(200, 200, 10, 10));

    Make(GuiValueType::Unsigned64, NumberBounds{0, UINT64_MAX, 1000, DisplayBase::UnsignedDecimal}, UINT64_MAX - 1);
    // Adding 1000 to the second largest 64-bit number would wrap to 998. The step is refused as a
    // whole: the value stays put and is not moved up to the maximum.
    firmware.Type(u"+");
    EXPECT_EQ(Shown(), u"18446744073709551614");
    // This is 2 to the 64th plus 5, which would pass as 5 if the overflow went unnoticed.
    Enter(u"18446744073709551621");
    EXPECT_EQ(errors, 1);
    box->SetValue(3);
    // 3 minus 1000 would wrap as well; the value stays 3 and does not drop to the minimum of 0.
    firmware.Type(u"-");
    EXPECT_EQ(Shown(), u"3");
}

TEST_F(EditBox, TakesSignedNumbers) {
    // The bounds hold raw bits: 0x9C is 156, which as a signed byte is 156 - 256 = -100.
    Make(GuiValueType::Signed8, NumberBounds{.minimum = 0x9C, .maximum = 100, .step = 1}, 0, true);
    // With no edit begun, minus steps from 0 to -1. In the -100 entered below, the box has been
    // emptied by Backspace first, so the same key is typed as a sign.
    firmware.Type(u"-");
    Enter(u"5");
    Enter(u"-100");
    EXPECT_THAT(TakeCommits(), ElementsAre(-1, 5, -100));
    // 156 has the same bits as -100, so accepting it would leave the display unchanged; only the
    // error count tells the two apart. A lone minus is no number.
    for (const auto* typed : {u"-101", u"156", u"-"}) Enter(typed);
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(Shown(), u"-100");
}

TEST_F(EditBox, TheFirstAcceptedHexadecimalDigitReplacesTheValue) {
    Make(GuiValueType::Unsigned16, NumberBounds{0, 0xFFF, 1, DisplayBase::Hexadecimal}, 0xABC, true);
    firmware.Type(u"G");
    EXPECT_EQ(Shown(), u"ABC");
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // The f replaces ABC and starts the edit. The final 1 would make F0E1, which is above FFF, so
    // it is refused and F0E stays.
    firmware.Type(u"f0e1");
    EXPECT_EQ(Shown(), u"F0E");
    EXPECT_THAT(TakeEvents(), ElementsAre(ControlEvent::EditStarting));

    // The click takes the focus from the box, which commits before the button activates. The
    // button's own Activate carries an empty value.
    Click(other->GetView());
    EXPECT_THAT(TakeCommits(), ElementsAre(0xF0E, GuiValue())) << "the box once, then the button";
}

TEST_F(EditBox, AnInvalidNumberLeftBehindIsReportedOnceAndAnEmptyBoxNotAtAll) {
    MakeTenToTwoHundred(50, true);
    firmware.Type(u"7");
    Focus(other);
    EXPECT_EQ(errors, 1);
    Focus(box);
    // Leaving an empty box brings back 50 silently, whereas Enter on an empty box is reported.
    Retype(u"");
    Focus(other);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Shown(), u"50");
}

TEST_F(EditBox, KeepsTextsWithinTheirLengths) {
    Make(GuiValueType::Text, TextLengths{2, 5}, u"old");
    // One character is below the minimum of two, so the old text returns. Unlike a number out of
    // range, this is not reported to the host.
    Enter(u"x");
    EXPECT_EQ(Shown(), u"old");
    // The literal is split because a hexadecimal escape would take the following b, c and d as
    // further digits. The control character is dropped, and a, space, plus, minus and b fill the
    // five places, so c and d are lost.
    Enter(
        u"a +-\x01"
        u"bcd");
    EXPECT_THAT(TakeCommits(), ElementsAre(u"a +-b"));
    EXPECT_EQ(errors, 0);
}

TEST_F(EditBox, KeepsTheEndOfALongTextInSight) {
    Make(GuiValueType::Text, TextLengths{0, 100}, std::u16string(60, u'w'));
    // The box does not commit on change, so the typed letters are added to the 60 already there.
    // The end must be visible in full, while the commit still has all 63 characters.
    firmware.Type(u"end");
    const auto seen = FindTextContaining(u"wend");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->whole);
    firmware.Press(fake::kEnter);
    EXPECT_THAT(TakeCommits(), ElementsAre(std::u16string(60, u'w') + u"end"));
}

TEST_F(EditBox, TellsWhichKeyCommittedATextThatItsOwnerSteps) {
    Make(GuiValueType::Text, TextLengths{0, 8}, u"Auto", true);
    std::vector<uint64_t> states;
    // The state is read inside the notification, where it names the key behind the commit. Exactly
    // three entries also show that plus and minus on an unedited text start no edit.
    onNotify = [&](ItemDescriptor*, ControlNotification&) { states.push_back(GetEditBoxState()); };
    firmware.Press(u'+', u'-', fake::kEnter);
    EXPECT_THAT(states, ElementsAre(kEditBoxPlusKey, kEditBoxMinusKey, 0));
}

// Host names, addresses and dates are written with them.
TEST_F(EditBox, OnceATextIsEditedPlusAndMinusAreTypedWithinItsLength) {
    Make(GuiValueType::Text, TextLengths{0, 8}, u"Auto", true);
    std::vector<uint64_t> states;
    onNotify = [&](ItemDescriptor*, ControlNotification&) { states.push_back(GetEditBoxState()); };
    // The a replaces Auto and begins the edit, after which plus and minus are ordinary characters.
    // Ten keys are typed and the first eight fit.
    firmware.Type(u"a-b+c-+-+-");
    EXPECT_EQ(Shown(), u"a-b+c-+-");
    EXPECT_THAT(states, ElementsAre(0)) << "the edit's start, and no commit";
    firmware.Press(fake::kEnter);
    EXPECT_THAT(TakeCommits(), ElementsAre(u"a-b+c-+-"));

    // Emptied by Backspace, the edit goes on.
    while (!Shown().empty()) firmware.Press(fake::kBackspace);
    firmware.Type(u"-x");
    firmware.Press(fake::kEnter);
    EXPECT_THAT(TakeCommits(), ElementsAre(u"-x"));
}

// What the on-screen keyboard types cannot be told from the real keys, and its '-' key is there to type one.
TEST_F(EditBox, WhileTheKeyboardIsShownATextTakesPlusAndMinusFromItsFirstKey) {
    Make(GuiValueType::Text, TextLengths{0, 8}, u"Auto", true);
    // A click, and not focus alone, opens the keyboard; a text gets the full layout.
    Click(box->GetView());
    ASSERT_EQ(keyboard, KeyboardLayout::Full);
    firmware.Type(u"-+");
    EXPECT_EQ(Shown(), u"-+");
    EXPECT_EQ(keyboard, KeyboardLayout::Full);
    EXPECT_THAT(TakeCommits(), IsEmpty());
}

TEST_F(EditBox, MasksAPasswordAndHandsItsOwnerEachKeystroke) {
    Make(GuiValueType::Password, TextLengths{0, 4}, u"");
    std::u16string kept;
    // The owner receives each keystroke by reference and keeps the plain text itself. Clearing the
    // character refuses the key, and a refused key takes up no length: a, +, b and c fill the four
    // places, d and e are not passed on, and Backspace removes the c.
    onNotify = [&](ItemDescriptor*, ControlNotification& key) {
        if (key.event != ControlEvent::Key) return;
        if (key.action == EngineAction::Backspace) return kept.pop_back();
        if (key.character == u'!') key.character = 0;
        if (key.character != 0) kept += key.character;
    };
    firmware.Type(u"a!+bcde");
    firmware.Press(fake::kBackspace, fake::kEnter);
    EXPECT_EQ(kept, u"a+b");
    EXPECT_EQ(Shown(), u"***");
    EXPECT_THAT(TakeCommits(), IsEmpty());

    // Without this attribute Enter commits nothing. With it the commit carries the plain text,
    // although the box shows only asterisks.
    box->ApplyAttributes({{CommitPassword, true}});
    firmware.Press(fake::kEnter);
    EXPECT_THAT(TakeCommits(), ElementsAre(u"a+b"));
}

// An owner that clears its stored password when an edit starts would lose the first character if
// the two events came the other way round.
TEST_F(EditBox, TellsThePasswordsOwnerOfTheEditBeforeItsFirstKeystroke) {
    Make(GuiValueType::Password, TextLengths{0, 4}, u"");
    std::vector<ControlEvent> events;
    onNotify = [&](ItemDescriptor*, ControlNotification& notification) { events.push_back(notification.event); };
    firmware.Type(u"ab");
    EXPECT_THAT(events, ElementsAre(ControlEvent::EditStarting, ControlEvent::Key, ControlEvent::Key));
}

// Keys typed fast, or pasted, behind a key that leaves a box go on to the next box, whether the box was typed into
// or left empty on purpose; Enter leaves only a password, and elsewhere commits and stays. A key held on an empty box,
// which queues that key and no other, moves one box on, as a held arrow key does; a paste that leaves boxes empty has
// other keys behind.
TEST_F(EditBox, KeysQueuedBehindAKeyThatLeavesABoxReachTheNext) {
    // The boxes are passed from top to bottom: password, text, number, last.
    auto* page = Add<CPageContainer>(Desktop(),
                                     {{Width, 600}, {Height, 300}, {Attribute::NavigationMode, NavigationMode::Wrap}});
    // As on a page of questions, where the first key typed into a number replaces it.
    const auto addBox = [&](int y, GuiValueType type, OptionSet options) {
        auto* added = Add<CEditBox>(
            page->GetContentContainer(),
            {{Y, y}, {Width, 300}, {Height, 30}, {Focusable, true}, {CommitOnChange, IsNumberType(type)}});
        added->SetOptions(std::move(options));
        added->SetValueType(type);
        added->SetValue(u"");
        return added;
    };
    CEditBox* const password = addBox(0, GuiValueType::Password, TextLengths{0, 8});
    CEditBox* const text = addBox(40, GuiValueType::Text, TextLengths{0, 8});
    CEditBox* const number = addBox(80, GuiValueType::Unsigned16, NumberBounds{0, 9999, 1});
    CEditBox* const last = addBox(120, GuiValueType::Text, TextLengths{0, 8});

    struct Case {
        CEditBox* from;
        std::u16string typed;
        CEditBox* to;
        const char16_t* toShows;
    };
    // Tab leaves a box and so does Enter on the password. Enter on the text or number stays, and
    // the keys queued behind it are dropped, so those boxes show nothing or 0. Three Tabs alone
    // count as a held key and move one box; three Tabs followed by ab move three boxes, from the
    // password to the last.
    const Case cases[] = {
        {password, u"\tab", text, u"ab"},     {text, u"\t12", number, u"12"},    {number, u"\tab", last, u"ab"},
        {password, u"1\tab", text, u"ab"},    {text, u"x\t12", number, u"12"},   {number, u"7\tab", last, u"ab"},
        {password, u"\rab", text, u"ab"},     {password, u"1\rab", text, u"ab"}, {text, u"\rab", text, u""},
        {number, u"\r12", number, u"0"},      {password, u"\t\t\t", text, u""},  {text, u"\t\t\t", number, u"0"},
        {number, u"\t\t\t", last, u""},       {password, u"\r\r\r", text, u""},  {password, u"1\t\t\tab", last, u"ab"},
        {password, u"\t\t12", number, u"12"}, {text, u"\t\tab", last, u"ab"},    {password, u"\t\t\tab", last, u"ab"},
    };
    for (const auto& [from, typed, to, toShows] : cases) {
        // Boxes filled in an earlier round are reset first, because an empty box and an edited one
        // are treated differently.
        for (CEditBox* each : {password, text, last}) each->SetValue(u"");
        number->SetValue(0);
        Focus(from);
        // All keys are queued before any is handled, so those behind the leaving key are already
        // waiting when the focus moves.
        firmware.keyboard.Queue(typed);
        Settle();
        const std::string what = std::to_string(from->GetView()->GetY()) + " " + ToUtf8(typed);
        EXPECT_TRUE(to->IsFocused()) << what;
        EXPECT_EQ(to->GetTextBox().GetText(), toShows) << what;
    }
}

TEST_F(EditBox, AClickOpensTheFittingKeyboardUntilEnter) {
    MakeTenToTwoHundred(50, false);
    Click(box->GetView());
    EXPECT_EQ(keyboard, KeyboardLayout::Decimal);
    // Enter closes the keyboard even though nothing was typed.
    firmware.Press(fake::kEnter);
    EXPECT_EQ(keyboard, std::nullopt);
}

}  // namespace
}  // namespace ovani::test
