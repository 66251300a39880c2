/*
 * Plays the user against the fake firmware: it finds texts and rows in the running setup and sends
 * it clicks and key presses. Click helpers look a text up on the screen and click its centre,
 * while row helpers move the focus with keys until the wanted prompt has it. EnterRow,
 * ChooseOption and TypeIntoRow build on FocusRow, so a missing row stops them before they send
 * keys meant for it. WaitForRest lets motion end between steps, since positions read during a
 * slide would soon be stale.
 */
#include "tests/setupui/setup_user.h"

#include <filesystem>

#include "engine/variables/cache.h"
#include "gui/controls/control.h"
#include "gui/core/application.h"
#include "gui/core/transition.h"
#include "platform/base/strings.h"
#include "setupui/advanced/frame.h"
#include "setupui/advanced/navigation.h"
#include "setupui/questions/question_items.h"
#include "setupui/session/session.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "tests/support/paths.h"

namespace ovani::test {
namespace {

// Bounds both the Down presses in ChooseOption and the passes in CloseSetup, so that neither can
// go on for ever.
constexpr int kMaxKeyPresses = 300;
// An unscaled height; OpenTab puts it through ScaleY before comparing it with screen positions.
constexpr int kTabBarBottom = 110;

// A macro and not a function, because ASSERT_TRUE returns from the function it stands in. That
// function must return void.
#define ASSERT_FOUND(found, text) ASSERT_TRUE(found) << "no \"" << ToUtf8(text) << "\" among:\n" << DescribeScreen()

// Of the Advanced-mode page on display, or of another page in front that has question rows, such as the search page.
std::vector<QuestionItem*> ShownRows() {
    std::vector<QuestionItem*> rows;
    // The Advanced page is also the fallback when no other page is shown. The result may still be
    // null, which gives an empty list.
    ItemNode* page = IsAdvancedFrameShown() || !ShownPage() ? AdvancedPage() : ShownPage();
    if (!page) return rows;
    ForEachAwakeNode(*page, [&](ItemNode& node) {
        QuestionItem* row = node.controlType == GuiControlType::Flow ? node.Item().AsQuestionItem() : nullptr;
        if (row && node.Widget()->GetState() != ControlState::Hidden) rows.push_back(row);
    });
    return rows;
}

void Click(const VisibleText& text) {
    fake::Current().Click(text.CenterX(), text.CenterY());
    WaitForRest();
}

}  // namespace

void ClickText(std::u16string_view text) {
    const auto found = FindText(text);
    ASSERT_FOUND(found, text);
    Click(*found);
}

void ClickValueOf(std::u16string_view prompt) {
    const auto found = FindText(prompt);
    ASSERT_FOUND(found, prompt);
    for (const VisibleText& text : VisibleTexts()) {
        // The prompt's middle must lie within the text's height, so two texts of different sizes
        // still count as one line.
        const bool onLine = text.rect.top <= found->CenterY() && found->CenterY() < text.rect.bottom;
        if (onLine && text.text == TextRightOf(prompt)) return Click(text);
    }
    FAIL() << "no value beside \"" << ToUtf8(prompt) << '"';
}

void OpenTab(std::u16string_view title) {
    for (const VisibleText& text : VisibleTexts()) {
        // The same word may also stand on the page below, so only a text whose centre is above the
        // foot of the tab bar is taken.
        if (text.text == title && text.CenterY() < ScaleY(kTabBarBottom)) return Click(text);
    }
    ASSERT_FOUND(false, title);
}

void FocusRow(std::u16string_view prompt) {
    if (FocusedRow() != prompt) fake::Current().Press(fake::kPageUp, fake::kUp);
    for (const fake::Key key : {fake::kDown, fake::kUp}) {
        const ItemNode* before = nullptr;
        // The variable holds the node focused one round earlier. When a key press leaves the focus
        // where it was, that end of the page is reached and the loop stops. Down is tried first,
        // then Up; if Down finds the row, the Up loop presses nothing.
        while (FocusedRow() != prompt && std::exchange(before, FocusedNode()) != FocusedNode())
            fake::Current().Press(key);
    }
    WaitForRest();
    ASSERT_FOUND(FocusedRow() == prompt, prompt);
}

void EnterRow(std::u16string_view prompt) {
    // A fatal failure ends only FocusRow itself. Without this check Enter would go to whatever row
    // has the focus.
    ASSERT_NO_FATAL_FAILURE(FocusRow(prompt));
    fake::Current().Press(fake::kEnter);
    WaitForRest();
}

void ChooseOption(std::u16string_view prompt, std::u16string_view option) {
    ASSERT_NO_FATAL_FAILURE(EnterRow(prompt));
    // Enter has moved the focus into the opened list, so the options are read from the focused
    // widget. The pointer is null if that widget holds another kind of options.
    const auto* options = std::get_if<OneOfOptions>(&FocusedNode()->Widget()->GetOptions());
    ASSERT_FOUND(options, option);
    const auto index = std::find(options->texts.begin(), options->texts.end(), option) - options->texts.begin();
    // An option that is not found gets an index equal to the size, which fails here too.
    ASSERT_FOUND(index < std::min<ptrdiff_t>(std::ssize(options->texts), kMaxKeyPresses), option);
    // Home makes the count independent of the current choice: the option at index 2 takes Home,
    // Down, Down, Enter.
    fake::Current().Press(fake::kHome);
    for (int step = 0; step < index; ++step) fake::Current().Press(fake::kDown);
    fake::Current().Press(fake::kEnter);
    WaitForRest();
}

void TypeIntoRow(std::u16string_view prompt, std::u16string_view text) {
    ASSERT_NO_FATAL_FAILURE(FocusRow(prompt));
    fake::Current().Type(text);
    fake::Current().Press(fake::kEnter);
}

std::u16string FocusedRow() {
    const ItemNode* node = FocusedNode();
    const QuestionItem* question = node ? node->Item().AsQuestionItem() : nullptr;
    return question ? question->Subject().Prompt() : u"";
}

std::vector<std::u16string> RowPrompts() {
    std::vector<std::u16string> prompts;
    for (const QuestionItem* row : ShownRows()) prompts.push_back(row->Subject().Prompt());
    return prompts;
}

bool IsRowGrayed(std::u16string_view prompt) {
    for (const QuestionItem* row : ShownRows()) {
        // The grayed state is read from the last child of the row's node, not from the row itself.
        if (row->Subject().Prompt() == prompt) return !row->Node().Children().back()->Widget()->IsEnabled();
    }
    ADD_FAILURE() << "no row \"" << ToUtf8(prompt) << '"';
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and false returned.
    return false;
}

void WaitForRest() {
    // Something that never rests, such as a spinner, is given the time of a page slide.
    constexpr uint64_t kLongestMotion = 500;
    const auto atRest = [] { return !GetGuiApplication().IsFramePending(FramePhase::Animate); };
    if (fake::Current().GetState() != fake::State::Running) return;
    static_cast<void>(fake::Current().RunUntil(atRest, kLongestMotion));
    // The state is asked again because the program may have ended during the wait.
    if (fake::Current().GetState() == fake::State::Running) fake::Current().program.Settle();
}

void SaveScreenshot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(AssetPath("..")).lexically_normal() / "screenshots";
    std::filesystem::create_directories(folder);
    fake::Current().graphics.SavePng(folder / (name + ".png"));
}

void CloseSetup() {
    // Ends early once setup or the firmware no longer runs. Each pass ends a modal loop and asks
    // setup to quit, then lets the program act on both.
    for (int pass = 0; pass < kMaxKeyPresses && IsSetupRunning(); ++pass) {
        if (fake::Current().GetState() != fake::State::Running) return;
        Changes().resetRequired = false;
        GetGuiApplication().EndModalLoop();
        QuitSetup();
        fake::Current().program.Settle();
    }
}

}  // namespace ovani::test
