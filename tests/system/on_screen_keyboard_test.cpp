// The board's on-screen keyboard in the setup: a click in an edit box opens it, clicks on its keys type, and its
// window is dragged by its band.
#include <gmock/gmock.h>

#include "board/keyboard/key_layout.h"
#include "include/protocols/on_screen_keyboard.h"
#include "platform/base/protocols.h"
#include "setupui/tree/item_node.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

constexpr std::u16string_view kNumber = u"Thermal Limit (°C)";
constexpr std::u16string_view kText = u"Host Name";

struct Placement {
    int left, top, width, height;
    int Band() const { return height / 5; }
};

class OnScreenKeyboard : public SystemTest {
protected:
    static OnScreenKeyboardProtocol& Keyboard() { return *LocateProtocol<OnScreenKeyboardProtocol>(); }
    static bool Shown() { return Keyboard().visible != 0; }

    static Placement Where() {
        uint32_t top = 0, left = 0, width = 0, height = 0;
        Keyboard().GetPosition(&Keyboard(), 0, &top, &left);
        Keyboard().GetSize(&Keyboard(), &width, &height);
        return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
    }

    static const board::KeyLayout& ShownLayout() {
        const board::KeyLayout& pad = board::LayoutFor(board::kDecimalLayout);
        return Where().width == pad.width ? pad : board::LayoutFor(0);
    }

    void ClickKey(board::KeyKind kind, char16_t character = 0) {
        const Placement at = Where();
        for (const board::KeyCap& key : ShownLayout().keys) {
            if (key.kind != kind || (character && key.normal != character)) continue;
            return firmware.Click(at.left + key.x + key.width / 2, at.top + key.y + key.height / 2);
        }
        FAIL() << "no such key";
    }
    void ClickKeys(std::u16string_view characters) {
        for (const char16_t character : characters) ClickKey(board::KeyKind::Character, character);
    }

    // By the band above the picture.
    void DragBy(int dx, int dy) {
        const Placement at = Where();
        const int x = at.left + 40, y = at.top - at.Band() / 2;
        firmware.Drag(x, y, x + dx, y + dy);
        WaitForRest();
    }

    void OpenNumber() {
        EnterSetup();
        OpenTab(u"Tuning");
        EnterRow(u"Power Limits");
        ClickValueOf(kNumber);
    }

    static void OpenText() {
        OpenTab(u"Advanced");
        EnterRow(u"Network Stack Configuration");
        ClickValueOf(kText);
    }
};

TEST_F(OnScreenKeyboard, AClickInANumberOpensThePadWhichTypesAndClosesWithItsEnter) {
    OpenNumber();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Where().width, board::LayoutFor(board::kDecimalLayout).width);

    // Clicks on the keys reach only the keyboard: the row keeps the focus.
    ClickKeys(u"6");
    ClickKey(board::KeyKind::Backspace);
    ClickKeys(u"65");
    EXPECT_EQ(FocusedRow(), kNumber);
    EXPECT_TRUE(ShowsText(u"65"));
    SaveScreenshot("on_screen_keyboard_pad");

    ClickKey(board::KeyKind::Enter);
    EXPECT_EQ(TextRightOf(kNumber), u"65");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(FocusedRow(), kNumber);
}

TEST_F(OnScreenKeyboard, AClickOutsideItGoesToThePageAndEndsTheEdit) {
    OpenNumber();
    ClickKeys(u"70");
    ClickText(u"Peak Power Limit (W)");
    EXPECT_EQ(FocusedRow(), u"Peak Power Limit (W)");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(TextRightOf(kNumber), u"70");
}

// Neither a key nor the row under the release gets it.
TEST_F(OnScreenKeyboard, APressOnAKeyThatIsReleasedBesideItClicksNothing) {
    OpenNumber();
    ClickKeys(u"7");
    const Placement at = Where();
    const board::KeyCap& five = *board::KeyAt(ShownLayout(), 50, 50);
    firmware.MoveMouse(at.left + five.x + 5, at.top + five.y + 5);
    firmware.SetMouseButton(MouseButton::Primary);
    const auto row = FindText(u"Peak Power Limit (W)");
    ASSERT_TRUE(row);
    firmware.MoveMouse(row->CenterX(), row->CenterY());
    firmware.SetMouseButton(MouseButton::None);
    WaitForRest();
    EXPECT_EQ(FocusedRow(), kNumber);
    EXPECT_TRUE(Shown());
    ClickKeys(u"0");
    ClickKey(board::KeyKind::Enter);
    EXPECT_EQ(TextRightOf(kNumber), u"70");
}

// The error box is one of the pages for which the keyboard steps aside.
TEST_F(OnScreenKeyboard, ANumberOutOfRangeShowsItsBoxWithoutTheKeyboardAndKeepsTheOldValue) {
    OpenNumber();
    const std::u16string before = TextRightOf(kNumber);
    ClickKeys(u"30");
    ClickKey(board::KeyKind::Enter);
    EXPECT_TRUE(ShowsText(u"Invalid Input Range"));
    EXPECT_FALSE(Shown());
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Invalid Input Range"));
    EXPECT_EQ(TextRightOf(kNumber), before);
    EXPECT_EQ(FocusedRow(), kNumber);
}

TEST_F(OnScreenKeyboard, ATextGetsTheFullKeyboardWithShiftForOneCharacter) {
    EnterSetup();
    OpenText();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Where().width, board::LayoutFor(0).width);
    for (int i = 0; i < 8; ++i) ClickKey(board::KeyKind::Backspace);
    ClickKey(board::KeyKind::Shift);
    ClickKeys(u"ab-1");
    ClickKey(board::KeyKind::Space);
    ClickKeys(u"c");
    SaveScreenshot("on_screen_keyboard_full");
    ClickKey(board::KeyKind::Enter);
    EXPECT_EQ(TextRightOf(kText), u"Ab-1 c");
    EXPECT_FALSE(Shown());
}

// The first key replaces the text, '-' and '+' as any other; none of them closes the keyboard.
TEST_F(OnScreenKeyboard, ItsMinusAndPlusKeysTypeIntoATextFromTheFirstKey) {
    EnterSetup();
    OpenText();
    ClickKeys(u"-");
    EXPECT_TRUE(Shown());
    ClickKeys(u"a");
    ClickKey(board::KeyKind::Shift);
    ClickKeys(u"=");
    ClickKey(board::KeyKind::Enter);
    EXPECT_EQ(TextRightOf(kText), u"-a+");
}

TEST_F(OnScreenKeyboard, DraggedByItsBandItMovesTypesThereAndStaysOnTheScreen) {
    OpenNumber();
    const Placement before = Where();
    DragBy(-200, -120);
    EXPECT_EQ(Where().left, before.left - 200);
    EXPECT_EQ(Where().top, before.top - 120);
    ASSERT_TRUE(Shown());
    ClickKeys(u"66");
    EXPECT_EQ(FocusedRow(), kNumber);

    // Far past the bottom right corner, the window comes back to lie whole on the screen.
    DragBy(2000, 2000);
    const Placement corner = Where();
    EXPECT_EQ(corner.left + corner.width + 2, 1024);
    EXPECT_EQ(corner.top + corner.height + 2, 768);
    ASSERT_TRUE(Shown());
    ClickKey(board::KeyKind::Enter);
    EXPECT_EQ(TextRightOf(kNumber), u"66");
}

// The pad in the corner leaves no room for the full keyboard: it shows what lies on the screen, and whole again once
// it is dragged in.
TEST_F(OnScreenKeyboard, ALargerLayoutPartlyOffTheScreenIsCutAndWholeOnceDraggedIn) {
    OpenNumber();
    DragBy(2000, 2000);
    ClickKey(board::KeyKind::Enter);
    OpenText();
    ASSERT_TRUE(Shown());
    const Placement cut = Where();
    EXPECT_GT(cut.left + cut.width, 1024);
    EXPECT_GT(cut.top + cut.height, 768);
    SaveScreenshot("on_screen_keyboard_cut");

    DragBy(-600, -200);
    const Placement whole = Where();
    EXPECT_LE(whole.left + whole.width, 1024);
    EXPECT_LE(whole.top + whole.height, 768);
    SaveScreenshot("on_screen_keyboard_dragged_in");
    ClickKey(board::KeyKind::Backspace);
    ClickKey(board::KeyKind::Enter);
    EXPECT_EQ(TextRightOf(kText), u"orbi");
}

TEST_F(OnScreenKeyboard, WithoutTheDriverEditBoxesTakeTheRealKeyboard) {
    InstallBoard();
    firmware.Remove<OnScreenKeyboardProtocol>();
    OpenNumber();
    firmware.Type(u"71");
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_EQ(TextRightOf(kNumber), u"71");
}

}  // namespace
}  // namespace ovani::test
