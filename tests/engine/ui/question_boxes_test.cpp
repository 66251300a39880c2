// The boxes as the controls of a form use them.
#include <gtest/gtest.h>

#include "engine/core/hooks.h"
#include "engine/forms/loader.h"
#include "engine/ui/action.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/list_box.h"
#include "engine/ui/memo.h"
#include "engine/ui/messages.h"
#include "platform/base/format.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"
#include "tests/engine/text_screen.h"

namespace ovani {
namespace {

constexpr Guid kFormset = MakeGuid("9D3E5A10-64B7-4C28-8F01-5B2A7C96E4D3");
constexpr uint16_t kName = 1, kPassword = 2, kLongText = 3, kRatio = 4;
constexpr StringId kPrompt = 2, kParagraph = 3, kFirstOption = 10;

int unhandledKeys = 0;
// Register takes the function as a template argument, so the count has to live outside the
// fixture.
void CountUnhandledKey() { ++unhandledKeys; }

// Loads one small form and hands its question records to the boxes directly, without a page or
// frame around them.
class QuestionBoxes : public test::EngineTest {
protected:
    void SetUp() override {
        // Static, so the table still exists after SetUp returns, when the boxes call the hook.
        static constexpr HookEntry kHooks[] = {Register<CountUnhandledKey>(hook::kUnhandledEditKey)};
        SetHookTable(kHooks);
        test::StartTextScreen(firmware);
        LoadSetupData();

        fake::StringTable strings = {{kPrompt, u"Prompt"}, {kParagraph, u"one two three four"}};
        ifr::Opcodes options;
        // Option i has string 10 + i, value i and the text "Option" with i in two digits, so
        // index, value and text agree: index 7 shows "Option 07".
        for (StringId i = 0; i < 30; ++i) {
            strings[kFirstOption + i] = Format(u"Option %02d", i);
            options.push_back(ifr::Option(kFirstOption + i, i));
        }
        const ifr::Opcodes form = {
            ifr::Subtitle(kParagraph),
            ifr::String({.id = kName, .prompt = kPrompt}, 0, 4),
            ifr::Password({.id = kPassword, .prompt = kPrompt}, 0, 4),
            ifr::String({.id = kLongText, .prompt = kPrompt}, 0, 178),
            ifr::OneOf({.id = kRatio, .prompt = kPrompt}, options),
        };
        handle = AddFormset(ifr::Formset({.guid = kFormset}, {ifr::Form(1, form)}), strings);
        ASSERT_EQ(ParseAllFormsets(), Status::Success);
    }

    template <typename Input>
    void Send(UiObject& object, std::initializer_list<Input> inputs) {
        // Each input gets a fresh action, and the box is drawn and flushed after it, so the
        // console shows the state after the last input.
        for (const Input& input : inputs) {
            UiAction action;
            if constexpr (std::is_same_v<Input, fake::Key>) {
                action.Set(input.record);
            } else {
                action.Set(input);
            }
            object.HandleAction(action);
            object.Draw();
            ScreenFlush();
        }
    }
    // The fixed element type lets characters, key constants and key records stand in one list; the
    // template alone could not deduce a type from such a mixture.
    void Press(UiObject& object, std::initializer_list<fake::Key> keys) { Send(object, keys); }

    efi::HiiHandle handle = nullptr;
    fake::TextConsole& console = firmware.console;
};

TEST_F(QuestionBoxes, AnEditIsReportedOnEnterAndUndoneOnEsc) {
    UiEditBox box;
    std::u16string reported;
    box.SetCallback([&reported](const UiResultRecord& result) {
        const auto* changed = std::get_if<ui::TextChanged>(&result);
        reported = changed ? changed->text : u"(cancelled)";
    });
    // The question allows four characters, so "too " is left of this text. Backspace then takes
    // the blank and the ж makes it "tooж".
    box.SetText(u"too long");
    ASSERT_EQ(box.Initialize(QuestionOf(handle, kName)), Status::Success);
    Press(box, {fake::kBackspace, u'ж', fake::kEnter});
    EXPECT_EQ(reported, u"tooж");

    // The edit reaches "tox" before Esc. What comes back is the text last accepted with Enter, not
    // the one the box was first given.
    Press(box, {fake::kBackspace, fake::kBackspace, u'x', fake::kEsc});
    EXPECT_EQ(reported, u"(cancelled)");
    EXPECT_EQ(box.Text(), u"tooж");

    Press(box, {fake::kBackspace});
    // A click away from the box ends the edit as Esc does and brings the accepted text back.
    Send(box, {MouseAction{{0, 0}, MouseEvent::LeftClick}});
    EXPECT_EQ(box.Text(), u"tooж");
}

TEST_F(QuestionBoxes, AMaskedBoxTakesAsciiOnlyAndPassesOtherKeysToTheHook) {
    UiEditBox box;
    box.SetMasked(true);
    ASSERT_EQ(box.Initialize(QuestionOf(handle, kPassword)), Status::Success);
    // A lock key is dropped without reaching the hook, although the box has no use for it either.
    Press(box, {KeyRecord{.scanCode = 0x7F, .physicalKey = PhysicalKey::CapsLock}});
    EXPECT_EQ(unhandledKeys, 0);

    // Three keys go to the hook: the ж, which is not ASCII, F1, and the second 9, which would be a
    // fifth character.
    Press(box, {u'ж', fake::F(1), u'z', u' ', u'+', u'9', u'9'});
    EXPECT_EQ(box.Text(), u"z +9");
    EXPECT_EQ(unhandledKeys, 3);
    // The box is 10 by 3 cells and centred on 100 by 31, which puts its corner at column 45, row
    // 14. The stars fill columns 46 to 49, so the cursor stands at 50.
    EXPECT_EQ(test::ConsoleArea(console, 45, 14, 10, 3),
              "┌─Prompt─┐\n"
              "│****    │\n"
              "└────────┘\n");
    EXPECT_EQ(box.Cursor(), (CellPosition{50, 15}));
}

TEST_F(QuestionBoxes, ALongTextStaysInsideTheBoxWithItsEndInView) {
    UiEditBox box;
    ASSERT_EQ(box.Initialize(QuestionOf(handle, kLongText)), Status::Success);
    // One short of the limit of 178, so the exclamation mark is the last character that fits.
    box.SetText(std::u16string(177, u'x'));
    Press(box, {u'!'});
    const CellArea area = box.Area();
    // The last line holds the final x and the mark, so the 176 characters before them fill whole
    // lines. Bottom() is one past the box, and the row above it must still be border.
    EXPECT_TRUE(console.Shows(u"│x! "));
    EXPECT_EQ(console.At(area.column + 1, area.Bottom() - 1).character, u'─');
}

TEST_F(QuestionBoxes, TheWindowOfALongListFollowsTheSelection) {
    ScreenSetSize(80, 24);
    UiListBox box;
    ASSERT_EQ(box.Initialize(QuestionOf(handle, kRatio)), Status::Success);
    // Twelve rows of options between two border rows.
    EXPECT_EQ(box.Area().height, 14);

    // A page is 12 rows. The first PageDown goes to the last visible row, 11, and Down moves the
    // window by one. The next goes to 12 + 11 = 23 and the one after stops at 29, with the window
    // at 30 - 12 = 18. Down and Up wrap round at the ends, PageUp does not.
    const struct {
        fake::Key key;
        int selection;
        int firstVisible;
    } steps[] = {{fake::kPageDown, 11, 0}, {fake::kDown, 12, 1},  {fake::kPageDown, 23, 12}, {fake::kPageDown, 29, 18},
                 {fake::kDown, 0, 0},      {fake::kPageUp, 0, 0}, {fake::kUp, 29, 18}};
    for (const auto& step : steps) {
        Press(box, {step.key});
        EXPECT_EQ(box.Selection(), step.selection);
        EXPECT_EQ(box.FirstVisible(), step.firstVisible);
        EXPECT_EQ(test::ColorsOf(console, Format(u"Option %02d", step.selection)), kHighlightAttribute);
        EXPECT_TRUE(console.Shows(u"█"));
    }
}

TEST_F(QuestionBoxes, AListWithNothingToSelectOnlyCancels) {
    using Kind = ListBoxItem::Kind;
    for (const std::vector<ListBoxItem>& items : {std::vector<ListBoxItem>{}, {{u"Off", Kind::Disabled}}}) {
        UiListBox box;
        box.SetItems({.items = items});
        // Checks each report as it arrives, so Enter on an empty or disabled list would fail here.
        box.SetCallback(
            [](const UiResultRecord& result) { EXPECT_TRUE(std::holds_alternative<ui::Cancelled>(result)); });
        Press(box, {fake::kUp, fake::kDown, fake::kEnter, u'a', fake::kEsc});
        EXPECT_FALSE(box.Selection());
    }
}

TEST_F(QuestionBoxes, AMemoScrollsOnlyInTheHelpFrame) {
    UiMemo memo;
    ASSERT_EQ(memo.Initialize(PageOf(handle, 1).controls.front()), Status::Success);
    EXPECT_EQ(memo.GetControlHeight(9), 4);
    memo.SetDimensions(5, 2);
    // Outside the help frame the m is no scroll key, so the text stays at its first line.
    Press(memo, {u'm'});
    EXPECT_EQ(test::ConsoleArea(console, 0, 0, 5, 3), "one  \ntwo  \n     \n");

    memo.SetFrameType(FrameType::Help);
    // At this width the text has four lines and two are visible, so the window stops at line index
    // 2. The third m changes nothing and k goes back to 1; without the stop, "three" would be on
    // top.
    Press(memo, {u'm', u'm', u'm', u'k'});
    EXPECT_EQ(test::ConsoleArea(console, 0, 0, 5, 3), "two  \nthree\n     \n");
}

TEST_F(QuestionBoxes, AStandardQuestionIsAskedInItsOwnWords) {
    // Starts as true, so that the false at the end can only come from the answer.
    bool yes = true;
    // The question waits for a key inside Start, which leaves the test free to look at the console
    // and then press Esc.
    firmware.Start([&yes] { yes = AskYesNo(msg::kExitWithoutSaving); });
    EXPECT_TRUE(console.Shows(u" Exit Without Saving "));
    EXPECT_TRUE(console.Shows(u"Quit without saving?"));
    firmware.Press(fake::kEsc);
    EXPECT_FALSE(yes);
}

}  // namespace
}  // namespace ovani
