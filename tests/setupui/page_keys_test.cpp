// The keys that move through a page, on a page that another driver filled with texts only: none of its rows takes the
// focus, and the page must still be read to its end and back from the keyboard.
#include <functional>

#include "platform/base/strings.h"
#include "setupui/questions/form_ids.h"
#include "tests/setupui/forms_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using efi::IfrOp;
using PageKeys = FormsTest;

constexpr int kLines = 80;
// Far more than a page of rows needs, so that a key that does nothing ends the loop too.
constexpr int kMostPresses = 3 * kLines;

std::u16string Line(int number) {
    return {u'L',
            u'i',
            u'n',
            u'e',
            u' ',
            static_cast<char16_t>(u'0' + number / 10),
            static_cast<char16_t>(u'0' + number % 10)};
}

bool ShowsWhole(int number) {
    const std::optional<VisibleText> text = FindText(Line(number));
    return text && text->whole;
}

int FirstWholeLine() {
    for (int number = 1; number <= kLines; ++number) {
        if (ShowsWhole(number)) return number;
    }
    return 0;
}

using Gesture = std::function<void()>;

Gesture Key(fake::Key key) {
    return [key] { fake::Current().Press(key); };
}

// The wheel arrives as the arrow keys.
Gesture Wheel(MouseButton notch) {
    return [notch] { fake::Current().Click(400, 400, notch); };
}

// Repeats the gesture until the line is shown whole; the number of times, or -1 when it stopped moving the page.
int RepeatUntilShown(const Gesture& gesture, int number) {
    std::string before = DescribeScreen();
    for (int times = 1; times <= kMostPresses; ++times) {
        gesture();
        WaitForRest();
        if (ShowsWhole(number)) return times;
        if (std::exchange(before, DescribeScreen()) == before) return -1;
    }
    return -1;
}

TEST_F(PageKeys, APageOfTextsIsReadToItsEndAndBackByEachKeyThatMovesThroughIt) {
    Opcodes lines;
    for (int number = 1; number <= kLines; ++number) lines.push_back(ifr::Text(Text(Line(number))));
    // The texts are a tab of their own, and a sub-page under another tab, whose header row takes the focus. A question
    // that is grayed out or hidden takes it no more than a text does.
    Opcodes tab = lines;
    tab.insert(tab.begin() + kLines / 2, GrayOutIf({Op(IfrOp::True), Checkbox(Ask(u"Grayed", 0))}));
    tab.insert(tab.begin() + kLines / 2, SuppressIf({Op(IfrOp::True), Checkbox(Ask(u"Hidden", 1))}));
    Open({Form(form::kMain, u"Texts", tab), Form(2, u"Other", {Link(u"More texts", 3)}), Form(3, u"More", lines)});

    struct Road {
        const char* what;
        Gesture forward;
        Gesture back;
        // Whether once goes all the way.
        bool atOnce;
    };
    const Road roads[] = {
        {"Page Down and Page Up", Key(fake::kPageDown), Key(fake::kPageUp), false},
        {"End and Home", Key(fake::kEnd), Key(fake::kHome), true},
        {"Down and Up", Key(fake::kDown), Key(fake::kUp), false},
        {"the wheel", Wheel(MouseButton::WheelDown), Wheel(MouseButton::WheelUp), false},
    };
    for (const char16_t* page : {u"Texts", u"More texts"}) {
        if (page == std::u16string_view(u"More texts")) {
            OpenTab(u"Other");
            EnterRow(page);
        }
        ASSERT_TRUE(ShowsWhole(1)) << ToUtf8(page);
        ASSERT_FALSE(ShowsWhole(kLines)) << ToUtf8(page);
        for (const auto& [keys, forward, back, atOnce] : roads) {
            const std::string what = ToUtf8(page) + ", " + keys;
            const int down = RepeatUntilShown(forward, kLines);
            EXPECT_GT(down, 0) << what << ": the last line is not reached\n" << DescribeScreen();
            if (atOnce) EXPECT_EQ(down, 1) << what;
            EXPECT_FALSE(ShowsWhole(1)) << what;
            const int up = RepeatUntilShown(back, 1);
            EXPECT_GT(up, 0) << what << ": the first line is not reached again\n" << DescribeScreen();
            if (atOnce) EXPECT_EQ(up, 1) << what;
        }
    }

    // Where no row takes the focus, an arrow moves the texts on by one line.
    OpenTab(u"Texts");
    ASSERT_EQ(FirstWholeLine(), 1);
    for (const auto& [key, first] : {std::pair(fake::kDown, 2), {fake::kDown, 3}, {fake::kUp, 2}, {fake::kUp, 1}}) {
        fake::Current().Press(key);
        WaitForRest();
        EXPECT_EQ(FirstWholeLine(), first);
    }
    // Left and right still go to the tab bar: the other tab shows the sub-page where it was left.
    fake::Current().Press(fake::kRight);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Other\\More"));
}

// Nothing to scroll: the keys leave the page and the focus on its tab as they are.
TEST_F(PageKeys, APageOfTextsThatFitsOrOfNothingStaysAsItIs) {
    Open({Form(form::kMain, u"Few", {ifr::Text(Text(Line(1))), ifr::Text(Text(Line(2)))}), Form(2, u"Empty", {})});
    const Gesture gestures[] = {Key(fake::kPageDown),
                                Key(fake::kPageUp),
                                Key(fake::kEnd),
                                Key(fake::kHome),
                                Key(fake::kDown),
                                Key(fake::kUp),
                                Wheel(MouseButton::WheelDown),
                                Wheel(MouseButton::WheelUp)};
    for (const char16_t* tab : {u"Few", u"Empty"}) {
        OpenTab(tab);
        for (const Gesture& gesture : gestures) {
            gesture();
            WaitForRest();
            EXPECT_EQ(FocusedText(), tab);
            if (tab == std::u16string_view(u"Few")) EXPECT_TRUE(ShowsWhole(1) && ShowsWhole(2)) << DescribeScreen();
        }
    }
}

}  // namespace
}  // namespace ovani::test
