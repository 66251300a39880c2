// The control kinds of the text-mode setup, each in a controls frame over a small form of its own.
#include <gmock/gmock.h>

#include "engine/core/hooks.h"
#include "engine/text/screen.h"
#include "engine/text/style.h"
#include "engine/text_setup/frame.h"
#include "engine/text_setup/kinds/date_time_controls.h"
#include "engine/text_setup/kinds/numeric_control.h"
#include "engine/text_setup/kinds/plain_controls.h"
#include "engine/text_setup/kinds/text_entry_controls.h"
#include "engine/ui/action.h"
#include "tests/engine/text_screen.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

constexpr StringId kPrompt = 2, kFirstOption = 10;
constexpr uint16_t kQuestion = 1, kNeighbour = 2;

// Builds a numeric question whose bounds are signed. The casts keep the bit pattern, so -300 is
// 0xFED4 in two bytes.
Bytes SignedNumeric(const ifr::Question& question, size_t width, int64_t minimum, int64_t maximum, uint64_t step) {
    Bytes opcode =
        ifr::Numeric(question, width, {}, static_cast<uint64_t>(minimum), static_cast<uint64_t>(maximum), step);
    // With the display bits cleared, the IFR format means signed decimal.
    opcode[offsetof(efi::IfrNumeric, flags)] &= static_cast<uint8_t>(~efi::kIfrDisplayMask);
    return opcode;
}

// Opens a form with the given questions and shows its first page in a real frame, so that keys
// pass through the focus handling before they reach a control.
class SetupControls : public ValuesTest {
protected:
    void Show(const ifr::Opcodes& questions) {
        // The screen has to run before the frame is set up and drawn on it. Calling this again
        // replaces the form's frame.
        StartTextScreen(firmware);
        fake::StringTable strings = {{kPrompt, u"Prompt"}};
        for (StringId i = 0; i < 40; ++i) strings[kFirstOption + i] = u"Option";
        Open(questions, strings);
        frame = std::make_unique<UiFrame>(CurrentPageIndex, ActiveFrameLayout()[2]);
        ASSERT_EQ(frame->Setup(PageOf(formset, 1)), Status::Success);
        frame->Draw();
    }
    // Returns what the frame said about the input, and draws and flushes whether it was taken or
    // not.
    template <typename Input>
    Status Send(const Input& input) {
        UiAction action;
        if constexpr (std::is_same_v<Input, fake::Key>) {
            action.Set(input.record);
        } else {
            action.Set(input);
        }
        const Status status = frame->HandleAction(action);
        frame->Draw();
        ScreenFlush();
        return status;
    }
    void Press(std::initializer_list<fake::Key> keys) {
        for (const fake::Key& key : keys) Send(key);
    }
    // Reads eight cells from the start of the first control's value, so a short value comes back
    // padded with blanks and ended by a line feed.
    std::string ValueText() { return ConsoleArea(firmware.console, 2 + 1 + ValueColumn(), 3, 8, 1); }

    std::unique_ptr<UiFrame> frame;
};

TEST_F(SetupControls, SignedNumbersAreShownClampedAndSteppedInTheirOwnSize) {
    Show({SignedNumeric({.id = kQuestion, .store = kData, .prompt = kPrompt}, 2, -300, 300, 5)});
    // 0xFFFE is -2 in two bytes. The value is set behind the frame's back, so it takes a draw to
    // show it.
    ASSERT_EQ(Edit(kQuestion, 0xFFFE), Status::Success);
    frame->Draw();
    ScreenFlush();
    EXPECT_EQ(ValueText(), "-2      \n");
    Press({u'-'});
    // One step of 5 down from -2 gives -7, which is 0xFFF9 in two bytes.
    EXPECT_EQ(Value(kQuestion), 0xFFF9u);

    // At the bottom of the range a step down changes nothing, and a value beyond it is shown as the bound.
    ASSERT_EQ(Edit(kQuestion, static_cast<uint16_t>(-300)), Status::Success);
    frame->Draw();
    Press({u'-'});
    EXPECT_EQ(Value(kQuestion), static_cast<uint16_t>(-300));
    ASSERT_EQ(Edit(kQuestion, static_cast<uint16_t>(-400)), Status::Success);
    frame->Draw();
    ScreenFlush();
    EXPECT_EQ(ValueText(), "0       \n");
}

TEST_F(SetupControls, UnsignedNumbersNeitherWrapWhenSteppedNorNarrowWhenTyped) {
    Show({ifr::Numeric({.id = kQuestion, .store = kData, .prompt = kPrompt}, 1, {}, 0, 255, 10)});
    ASSERT_EQ(Edit(kQuestion, 5), Status::Success);
    // A step of 10 down from 5 would wrap to 251 in a byte, so the value has to stay.
    Press({u'-'});
    EXPECT_EQ(Value(kQuestion), 5u);

    // 300 does not fit a byte; as a byte it would be 44, which is in range.
    firmware.keyboard.Queue(fake::kEnter);
    // Send hands these keys straight to the frame. The Enter queued before them is for code that
    // reads the keyboard itself while they are handled.
    Press({u'3', u'0', u'0', fake::kEnter});
    EXPECT_EQ(Value(kQuestion), 5u);
    Press({u'4', u'4', fake::kEnter});
    EXPECT_EQ(Value(kQuestion), 44u);
}

TEST_F(SetupControls, ControlsNarrowerThanTheirValueColumnCutTheirValues) {
    Show({ifr::OneOf({.id = kQuestion, .store = kData, .prompt = kPrompt}, {ifr::Option(kFirstOption, 0)}),
          ifr::Numeric({.id = kNeighbour, .store = kData, .offset = 1, .prompt = kPrompt}, 1)});
    ASSERT_EQ(Edit(kNeighbour, 123), Status::Success);
    // Starts over with an empty console, because Show has already drawn both values at full width.
    StartTextScreen(firmware);
    for (size_t i = 0; i < frame->ControlCount(); ++i) {
        UiControl& control = frame->ControlAt(i);
        // Three cells are too few for either value, yet drawing must succeed. The list shows dots
        // instead of its option and the number does not appear in full.
        control.SetDimensions(3, 1);
        EXPECT_EQ(control.Draw(), Status::Success);
    }
    ScreenFlush();
    EXPECT_TRUE(firmware.console.Shows(u"[...]"));
    EXPECT_FALSE(firmware.console.Shows(u"[Option]"));
    EXPECT_FALSE(firmware.console.Shows(u"123"));
}

TEST_F(SetupControls, AOneOfWiderThanTwoBytesIsRepairedToItsWholeDefault) {
    // The low two bytes of both option values are zero, so a default cut to two bytes would be
    // stored as 0 instead of 0x20000.
    Show({ifr::OneOf({.id = kQuestion, .store = kData, .prompt = kPrompt},
                     {ifr::Option(kFirstOption, 0x10000, 0, 4), ifr::Option(kFirstOption + 1, 0x20000, 0, 4),
                      ifr::Default(kStandardDefaultId, 0x20000, 4)},
                     4)});
    ASSERT_EQ(Edit(kQuestion, 7), Status::Success);
    // The value 7 belongs to no option, and the draw alone replaces it with the default; no key is
    // needed.
    frame->Draw();
    EXPECT_EQ(Value(kQuestion), 0x20000u);
}

TEST_F(SetupControls, AnOrderedListWritesNoMoreThanItsContainers) {
    // Three options compete for two one-byte containers. The neighbour sits at offset 2, right
    // behind them, so a third byte written by the list would overwrite its 0x55.
    Show({ifr::OrderedList(
              {.id = kQuestion, .store = kData, .prompt = kPrompt}, 2,
              {ifr::Option(kFirstOption, 1), ifr::Option(kFirstOption + 1, 2), ifr::Option(kFirstOption + 2, 3)}),
          ifr::Numeric({.id = kNeighbour, .store = kData, .offset = 2, .prompt = kPrompt}, 1)});
    ASSERT_EQ(Edit(kNeighbour, 0x55), Status::Success);
    // Enter opens the list, Down goes to the second entry and plus moves it up, which turns 1, 2
    // into 2, 1. Esc does not undo the move.
    Press({fake::kEnter, fake::kDown, u'+', fake::kEsc});
    EXPECT_THAT(Field(kQuestion), testing::ElementsAre(2, 1));
    EXPECT_EQ(Value(kNeighbour), 0x55u);
}

TEST_F(SetupControls, AOneOfWithoutOptionsTakesItsKeysSafely) {
    Show({ifr::OneOf({.id = kQuestion, .store = kData, .prompt = kPrompt}, {})});
    ASSERT_EQ(Edit(kQuestion, 3), Status::Success);
    // There is no option to step to or pick, and no default to repair the 3 with, so the stored
    // value must survive each key.
    Press({u'+', u'-', fake::kEnter, fake::kEsc});
    EXPECT_EQ(Value(kQuestion), 3u);
}

TEST_F(SetupControls, AResetButtonTakesOnlyClicksOnItself) {
    Show({ifr::Numeric({.id = kQuestion, .store = kData, .prompt = kPrompt}, 1, {ifr::Default(kStandardDefaultId, 9)}),
          ifr::Op(efi::IfrOp::ResetButton, kPrompt, StringId{0}, kStandardDefaultId)});
    ASSERT_EQ(Edit(kQuestion, 4), Status::Success);
    // Moves the focus from the number to the button. The click that follows is far from the
    // button, so focus alone must not make it count.
    Press({fake::kDown});
    EXPECT_EQ(Send(MouseAction{{90, 29}, MouseEvent::LeftClick}), Status::Unsupported);
    EXPECT_EQ(Value(kQuestion), 4u);
    // Enter on the focused button loads the standard default, 9, over the edited 4.
    Press({fake::kEnter});
    EXPECT_EQ(Value(kQuestion), 9u);
}

TEST_F(SetupControls, AReferenceWithoutADestinationLeadsNowhere) {
    Show({ifr::Ref(99, {.prompt = kPrompt})});
    ControlRecord record = PageOf(formset, 1).controls.front();
    // Changed in a copy of the record, so the loaded page keeps its own destination.
    record.destination = kNoPage;
    SubmenuControl submenu;
    ASSERT_EQ(submenu.Initialize(record), Status::Success);
    // The control stands outside a frame here, so it has to be given the focus by hand before it
    // gets the key.
    ASSERT_EQ(submenu.SetFocus(true), Status::Success);
    std::vector<UiResultRecord> reports;
    submenu.SetCallback([&reports](const UiResultRecord& result) { reports.push_back(result); });
    UiAction enter;
    enter.Set(fake::kEnter.record);
    // The key counts as handled although no report follows, so it is not offered on as an unknown
    // key.
    EXPECT_EQ(submenu.HandleAction(enter), Status::Success);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SetupControls, AReadOnlyPasswordCannotBeChanged) {
    Show({ifr::Password({.id = kQuestion, .store = kData, .flags = efi::kIfrQuestionReadOnly, .prompt = kPrompt}, 1,
                        4)});
    // The control turns the key down before a password box opens, which is why Press needs no
    // further keys to close one.
    EXPECT_EQ(Send(fake::kEnter), Status::Unsupported);
    EXPECT_FALSE(firmware.console.Shows(u"Create New Password"));
}

TEST_F(SetupControls, HomeAndEndReachTheEndsOfALongPage) {
    ifr::Opcodes questions;
    // The texts take indexes 0 to 39 and the number behind them 40. Home has to scroll back to
    // index 0 although a plain text stands there.
    for (uint16_t i = 0; i < 40; ++i) questions.push_back(ifr::Text(kPrompt));
    questions.push_back(ifr::Numeric({.id = kQuestion, .store = kData, .prompt = kPrompt}, 1));
    Show(questions);
    Press({fake::kEnd});
    EXPECT_EQ(frame->LastVisible(), 40u);
    Press({fake::kHome});
    EXPECT_EQ(frame->FirstVisible(), 0u);
}

TEST_F(SetupControls, ARefusedDateStepsBackToADayThatExists) {
    // With clock storage the date is read from and written to the firmware's clock, which refuses
    // days that do not exist.
    Show({ifr::Op(efi::IfrOp::Date, kPrompt, StringId{0}, kQuestion, uint16_t{0}, uint16_t{0}, uint8_t{0},
                  efi::kIfrStorageClock)});
    auto& date = static_cast<DateControl&>(frame->ControlAt(0));
    // Replaces the date alone and leaves the time of day as the clock has it.
    const auto setDate = [&](uint16_t year, uint8_t month, uint8_t day) {
        efi::Time time = firmware.clock.Now();
        std::tie(time.year, time.month, time.day) = std::tie(year, month, day);
        ASSERT_EQ(firmware.clock.SetTime(&time), Status::Success);
    };
    // The month is the selected field at first. A step down would give 31 February, so the day
    // drops to 28, the last one in 2023.
    setDate(2023, 3, 31);
    date.Decrement();
    EXPECT_EQ(firmware.clock.Now().month, 2);
    EXPECT_EQ(firmware.clock.Now().day, 28);

    setDate(2023, 2, 28);
    // Field 1 is the day. The 29th is refused in 2023, so the day goes round to 1, and the month
    // is not carried on.
    date.SelectField(1);
    date.Increment();
    EXPECT_EQ(firmware.clock.Now().day, 1);
    EXPECT_EQ(firmware.clock.Now().month, 2);
}

TEST_F(SetupControls, ARefusedStepOfADateOrTimePutsBackTheValueFromBeforeTheStep) {
    // The date comes first, with its year in two bytes, low byte first: 0x07E8 is 2024, followed
    // by 14 March. The time 9:26:53 starts at offset 4.
    StoreData({0xE8, 0x07, 3, 14, 9, 26, 53});
    // The callback flag is what makes the controls ask the driver about a change.
    const auto question = [](uint16_t id, efi::IfrOp op, uint16_t offset) {
        return ifr::Op(op, kPrompt, StringId{0}, id, uint16_t{kData}, offset, uint8_t{efi::kIfrQuestionCallback},
                       efi::kIfrStorageNormal);
    };
    Show({question(kQuestion, efi::IfrOp::Date, 0), question(kNeighbour, efi::IfrOp::Time, 4)});
    std::vector<efi::BrowserAction> refused;
    driver.onCall = [&refused](const ScriptedDriver::Call& call) {
        if (call.action != efi::BrowserAction::Changing) return Status::Success;
        refused.push_back(call.action);
        return Status::AccessDenied;
    };
    // Plus writes at once; the Tab that ends the edit asks the driver, whose no must undo the step.
    Press({fake::Key(u'+'), fake::kTab});
    EXPECT_EQ(Field(kQuestion), (Bytes{0xE8, 0x07, 3, 14}));
    // Two steps come before the Tab, so taking back just the last one would leave the time one
    // step off.
    Press({fake::kDown, fake::Key(u'-'), fake::Key(u'-'), fake::kTab});
    EXPECT_EQ(Field(kNeighbour), (Bytes{9, 26, 53}));
    EXPECT_EQ(refused.size(), 3u);
}

int settingsChanged = 0;
void CountSettingChange() { ++settingsChanged; }

// A step writes at once, but it is a change only once the driver takes it, or once Esc keeps it without asking.
TEST_F(SetupControls, AStepOfADateOrTimeThatTheDriverRefusesLeavesNoChangeBehind) {
    static constexpr HookEntry kHooks[] = {Register<CountSettingChange>(hook::kVariableFieldSet)};
    SetHookTable(kHooks);
    StoreData({0xE8, 0x07, 3, 14, 9, 26, 53});
    const auto question = [](uint16_t id, efi::IfrOp op, uint16_t offset) {
        return ifr::Op(op, kPrompt, StringId{0}, id, uint16_t{kData}, offset, uint8_t{efi::kIfrQuestionCallback},
                       efi::kIfrStorageNormal);
    };
    Show({question(kQuestion, efi::IfrOp::Date, 0), question(kNeighbour, efi::IfrOp::Time, 4)});
    // The driver's callback refers to this variable, so each case can change the answer without
    // opening the form again.
    Status answer = Status::Success;
    driver.onCall = [&answer](const ScriptedDriver::Call& call) {
        return call.action == efi::BrowserAction::Changing ? answer : Status::Success;
    };
    // The one expected flag stands for three things that must agree: the stored bytes, the mark
    // that values were changed, and a call of the hook.
    struct Case {
        Status answer;
        std::initializer_list<fake::Key> keys;
        bool changed;
    };
    // The cases share one frame. The second goes down to the time and ends with Up, so the third
    // starts on the date again.
    const Case cases[] = {
        {Status::AccessDenied, {fake::Key(u'+'), fake::kTab}, false},
        {Status::AccessDenied, {fake::kDown, fake::Key(u'-'), fake::Key(u'-'), fake::kTab, fake::kUp}, false},
        {Status::Success, {fake::Key(u'+'), fake::kTab}, true},
        {Status::AccessDenied, {fake::Key(u'+'), fake::kEsc}, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Taken anew for each case, because an accepted step stays stored and becomes the starting
        // point of the next.
        const std::pair before(Field(kQuestion), Field(kNeighbour));
        Changes() = {};
        settingsChanged = 0;
        answer = cases[i].answer;
        Press(cases[i].keys);
        EXPECT_EQ(std::pair(Field(kQuestion), Field(kNeighbour)) != before, cases[i].changed);
        EXPECT_EQ(Changes().valuesChanged, cases[i].changed);
        EXPECT_EQ(settingsChanged > 0, cases[i].changed);
    }
}

}  // namespace
}  // namespace ovani::test
