// The small controls of the dashboard and the side pages: picture, spinner, image button, shortcut, console window and
// slide-in panel.
#include "gui/containers/slide_panel.h"
#include "gui/controls/busy_spinner.h"
#include "gui/controls/button.h"
#include "gui/controls/console_window.h"
#include "gui/controls/image_button.h"
#include "gui/controls/picture.h"
#include "gui/controls/shortcut_item.h"
#include "platform/uefi/simple_text_input.h"
#include "tests/gui/fake_keyboard.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using enum Attribute;

// These two are also the pictures 4112 and 4113 that the tests choose by number through
// SetPictureId.
constexpr auto kSwitchOn = ImageSource::FromPackage(4112);
constexpr auto kSwitchOff = ImageSource::FromPackage(4113);
// The place of the 126 x 32 controls below, written as edges: 100 + 126 = 226 and 100 + 32 = 132.
constexpr IntRect kPictureArea{100, 100, 226, 132};

class Dashboard : public GuiTest {
protected:
    // Without the cursor, pictures taken before and after a move of the mouse can be compared. The
    // black box gives a known colour wherever a control draws nothing.
    Dashboard() {
        HideCursor();
        AddBox(Desktop(), GetScreen().Bounds(), kit2d::kBlack);
    }
};

TEST_F(Dashboard, APictureFadesFromTheOneItShowedLast) {
    auto* picture = Add<CPicture>(Desktop(), {{X, 100}, {Y, 100}, {Width, 126}, {Height, 32}, {Image, kSwitchOn}});
    const kit2d::Bitmap first = Picture(kPictureArea);
    picture->SetPictureId(4113);
    picture->StartPictureFade();
    firmware.RunFor(500);
    const kit2d::Bitmap second = Picture(kPictureArea);
    // An assertion, since the checks below mean something only if the two pictures differ by more
    // than the tolerance used there.
    ASSERT_FALSE(LooksLike(second, first, {.channel = 48, .pixels = 50}));

    // At the start of the next change the old picture is still almost all there is to see.
    picture->SetPictureId(4116);
    picture->StartPictureFade();
    // No time passes between the start and this picture. It must resemble the second image, which
    // shows that a fade begins from the last one and not from the one the control was created
    // with.
    const kit2d::Bitmap starting = Picture(kPictureArea);
    EXPECT_TRUE(LooksLike(starting, second, {.channel = 48, .pixels = 50}));
    EXPECT_FALSE(LooksLike(starting, first, {.channel = 48, .pixels = 50}));
}

TEST_F(Dashboard, APictureRevealsItselfFromTheLeftAndOnlyAnEnabledOneIsClicked) {
    auto* picture = Add<CPicture>(Desktop(), {{X, 100}, {Y, 100}, {Width, 126}, {Height, 32}, {Image, kSwitchOn}});
    const kit2d::Bitmap shown = Picture(kPictureArea);
    picture->SetTransition(CPicture::Transition::Reveal);
    picture->SetPictureId(4113);
    picture->StartPictureFade();
    // The probe at x 220 lies 6 before the right edge at 226, which a reveal from the left reaches
    // last.
    firmware.RunFor(200);
    // Half way the right end is still empty.
    EXPECT_EQ(PixelAt(220, 116), kit2d::kBlack);
    firmware.RunFor(300);
    EXPECT_FALSE(LooksLike(Picture(kPictureArea), shown));

    Click(picture->GetView());
    EXPECT_EQ(TakeEvents(), std::vector{ControlEvent::Activate});
    picture->SetState(ControlState::Disabled);
    Click(picture->GetView());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Dashboard, ASpinnerStepsThroughItsPicturesAndGoesOnWhereItStopped) {
    auto* spinner = Add<CBusySpinner>(Desktop(), {{X, 100}, {Y, 100}, {Width, 31}, {Height, 31}});
    // Each pass of the loop takes 10 ms, less than a picture lasts.
    const auto shownDuring = [&](int milliseconds) {
        std::vector<uint16_t> shown;
        for (int passed = 0; passed < milliseconds; passed += 10) {
            firmware.RunFor(10);
            // Notes a picture only when it differs from the one before, so the list is the order
            // of the changes and not one entry per pass. A picture that returns after a full turn
            // is noted again.
            if (shown.empty() || shown.back() != spinner->GetShownImage()) shown.push_back(spinner->GetShownImage());
        }
        return shown;
    };
    spinner->SetSpinnerStyle(SpinnerStyle::Fast);
    spinner->RunSpinner(true);
    const std::vector<uint16_t> fast = shownDuring(300);
    // Guards the range of seven below. The six pictures run down from 1844 to 1839, so the seventh
    // entry is the one that shows the turn back to 1844.
    ASSERT_GE(fast.size(), 7u);
    EXPECT_EQ(std::vector(fast.begin(), fast.begin() + 7),
              (std::vector<uint16_t>{1844, 1843, 1842, 1841, 1840, 1839, 1844}));

    spinner->RunSpinner(false);
    const uint16_t stopped = spinner->GetShownImage();
    firmware.RunFor(200);
    EXPECT_EQ(spinner->GetShownImage(), stopped);

    // The long sequence goes on from the same place in it.
    spinner->SetSpinnerStyle(SpinnerStyle::Slow);
    spinner->RunSpinner(true);
    const std::vector<uint16_t> slow = shownDuring(500);
    ASSERT_GE(slow.size(), 11u);
    // The number of steps already made carries over. If the short sequence stopped at 1842, it was
    // 2 steps past 1844, and the long one begins 2 past its own start, at 1852.
    EXPECT_EQ(slow[0], 1854 - (1844 - stopped));
    // The long sequence has ten pictures, 1854 down to 1845, so the eleven or more entries
    // asserted above include at least one turn.
    for (size_t i = 1; i < slow.size(); ++i) EXPECT_EQ(slow[i], slow[i - 1] == 1845 ? 1854 : slow[i - 1] - 1) << i;

    // The styles that keep the pictures set only the pace: after a slow one, the last of them is as quick as style 1.
    for (const SpinnerStyle style : {SpinnerStyle::Every500Ms, SpinnerStyle::Every33MsToo})
        spinner->SetSpinnerStyle(style);
    // At the pace of 500 ms this span would show two pictures at most, so eight prove that the
    // later style counts. The range checked next shows that the ten pictures of the slow style
    // stayed.
    const std::vector<uint16_t> quick = shownDuring(300);
    EXPECT_GE(quick.size(), 8u);
    for (const uint16_t image : quick) EXPECT_TRUE(image >= 1845 && image <= 1854) << image;

    // The spinner was not told to stop before this; the stopped image shows at once all the same.
    spinner->SetStoppedImage(CBusySpinner::kStoppedFanImage);
    EXPECT_EQ(spinner->GetShownImage(), 1837);
}

TEST_F(Dashboard, AnImageButtonActsOnlyWhileEnabled) {
    auto* button = Add<CImageButton>(Desktop(), {{X, 100},
                                                 {Y, 100},
                                                 {Width, 126},
                                                 {Height, 32},
                                                 {Image, kSwitchOn},
                                                 {FocusedImage, kSwitchOff},
                                                 {Focusable, true}});
    const kit2d::Bitmap idle = Picture(kPictureArea);
    // Without a hover picture the pointer changes nothing.
    Hover(button->GetView());
    EXPECT_TRUE(LooksLike(Picture(kPictureArea), idle));
    Focus(button);
    EXPECT_FALSE(LooksLike(Picture(kPictureArea), idle));
    firmware.Press(fake::kEnter);
    Click(button->GetView());
    // One for Enter and one for the click. Equality also shows that neither hover nor focus was
    // reported.
    EXPECT_EQ(TakeEvents(), std::vector(2, ControlEvent::Activate));

    button->SetState(ControlState::Disabled);
    firmware.Press(fake::kEnter);
    Click(button->GetView());
    EXPECT_TRUE(TakeEvents().empty());
    // The button had the focused picture until it was disabled, and now looks as it did before the
    // focus.
    EXPECT_TRUE(LooksLike(Picture(kPictureArea), idle));
}

TEST_F(Dashboard, AShortcutOpensByF4OrTheThirdButtonAndGoesByDeleteOrItsRightEnd) {
    auto* item = Add<CShortcutItem>(Desktop(), {{X, 100}, {Y, 100}, {Width, 300}, {Height, 30}});
    SetText(item, u"Boot Option #1");
    Focus(item);
    // Empties the list as it reads it, so each check sees only the requests made since the last
    // one. They all arrive as Activate, and the value tells opening from removing.
    const auto requests = [&] {
        std::vector<uint64_t> values;
        for (const Notification& notification : std::exchange(notifications, {})) {
            EXPECT_EQ(notification.event, ControlEvent::Activate);
            values.push_back(notification.value.Number());
        }
        return values;
    };
    constexpr uint64_t kOpen = static_cast<uint64_t>(ShortcutRequest::Open);
    constexpr uint64_t kRemove = static_cast<uint64_t>(ShortcutRequest::Remove);

    firmware.Press(fake::Key(efi::kScanF4, 0));
    firmware.Press(fake::kDelete);
    // Enter does nothing.
    firmware.Press(fake::kEnter);
    EXPECT_EQ(requests(), (std::vector{kOpen, kRemove}));

    // The item ends at x 400, so 390 is in the part that removes and 200 is not. Four clicks make
    // only two requests, in the order remove, open.
    firmware.Click(390, 115);
    firmware.Click(200, 115);
    firmware.Click(200, 115, MouseButton::Third);
    firmware.Click(390, 115, MouseButton::Third);
    EXPECT_EQ(requests(), (std::vector{kRemove, kOpen}));

    item->SetState(ControlState::Disabled);
    firmware.Click(390, 115);
    firmware.Click(200, 115, MouseButton::Third);
    EXPECT_TRUE(requests().empty());
}

class Console : public Dashboard {
protected:
    // Declared before the window, which is given its address: members are built in this order and
    // destroyed in reverse, so the keyboard is there for the whole life of the window.
    FakeKeyboard keyboard;
    CConsoleWindow* window = [this] {
        auto* created = CreateWidget<CConsoleWindow>(Desktop(), &keyboard);
        Bind(*created, {});
        return created;
    }();
};

TEST_F(Console, LiesAroundTheKeyboardAndShowsOnlyThePixelsItWasGiven) {
    window->UpdateConsoleWindow();
    // The keyboard covers 600 x 200 from (100, 500). Around it come 2 at the left, right and
    // bottom and a band of 40 on top: 100 - 2 = 98, 500 - 40 = 460, 600 + 4 = 604 and 200 + 42 =
    // 242.
    EXPECT_EQ(window->GetView()->GetBounds(), IntRect::FromSize(98, 460, 604, 242));
    EXPECT_EQ(window->GetContentContainer()->GetBounds(), IntRect::FromSize(100, 500, 600, 200));
    // The keyboard's pixels carry no alpha, and black adds it. In the same way 0x00FF0000 below
    // appears as 0xFFFF0000.
    EXPECT_EQ(PixelAt(400, 600), kit2d::kBlack | FakeKeyboard::kFrameColor);

    // Too few pixels leave the rest black; too many are not read past the picture.
    const std::vector<kit2d::Pixel> few(600 * 10, 0x00FF0000);
    // Ten rows cover y 500 to 509, so 505 is red and 600 lies in the part that got no pixels.
    window->UpdateConsoleWindow(few);
    EXPECT_EQ(PixelAt(400, 505), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(400, 600), kit2d::kBlack);
    const std::vector<kit2d::Pixel> many(600 * 200 * 2, 0x0000FF00);
    window->UpdateConsoleWindow(many);
    // The last pixel of the picture, at the bottom right. Twice the needed data fills it and
    // leaves the size at 600 x 200.
    EXPECT_EQ(PixelAt(699, 699), 0xFF00FF00u);
    ASSERT_NE(window->GetPicture(), nullptr);
    EXPECT_EQ(window->GetPicture()->Width(), 600);
    EXPECT_EQ(window->GetPicture()->Height(), 200);

    // A keyboard of height 0 keeps the band; one of 7 makes it 1 high.
    keyboard.height = 0;
    window->UpdateConsoleWindow(few);
    EXPECT_EQ(window->GetContentContainer()->GetY(), 40);
    // Both bands fit a fifth of the height, rounded down: 200 / 5 = 40 and 7 / 5 = 1. Height 0
    // does not follow this, as the band keeps its last value.
    keyboard.height = 7;
    window->UpdateConsoleWindow(few);
    EXPECT_EQ(window->GetContentContainer()->GetY(), 1);
}

TEST_F(Console, IsDraggedByItsFrameKeptOnTheScreenAndTellsTheKeyboard) {
    window->UpdateConsoleWindow();
    Settle();
    // The picture does not move it.
    firmware.MoveMouse(400, 600);
    firmware.SetMouseButton(MouseButton::Primary);
    firmware.MoveMouse(450, 620);
    firmware.SetMouseButton(MouseButton::None);
    EXPECT_EQ(window->GetView()->GetX(), 98);

    // The band does, and past the right and the top edge it is put back.
    firmware.MoveMouse(400, 480);
    firmware.SetMouseButton(MouseButton::Primary);
    // The ten steps ask for a move of 500 to the right and 600 up, which would put the window at
    // (598, -140). On a screen 1024 wide it is held at 1024 - 604 = 420 and at 0.
    for (int step = 1; step <= 10; ++step) firmware.MoveMouse(400 + 50 * step, 480 - 60 * step);
    firmware.SetMouseButton(MouseButton::None);
    Settle();
    EXPECT_EQ(window->GetView()->GetBounds(), IntRect::FromSize(1024 - 604, 0, 604, 242));
    // The keyboard learns its own corner and not the window's: 2 in from the left and 40 down,
    // below the band.
    EXPECT_EQ(keyboard.left, 1024u - 604 + 2);
    EXPECT_EQ(keyboard.top, 40u);
    EXPECT_FALSE(window->IsBeingDragged());
}

class Panel : public Dashboard {
protected:
    // The panel is made by its member initializer, which runs before this body, so its container
    // is ready for the items.
    Panel() {
        for (int i = 0; i < 3; ++i) {
            items.push_back(Add<CButton>(panel->GetContentContainer(), {{Width, 280}, {Height, 40}}));
            SetText(items.back(), i == 0 ? u"First" : i == 1 ? u"Second" : u"Third");
        }
        Settle();
    }

    int PanelX() const { return panel->GetView()->GetX(); }

    CSlidePanel* panel = Add<CSlidePanel>(
        Desktop(), {{X, 700}, {Y, 100}, {Width, 300}, {Height, 200}, {LayoutHorizontal, 0}, {ListGap, 4}});
    std::vector<CButton*> items;
};

TEST_F(Panel, SlidesInFromItsCornerAndOutToTheRightAgainAndAgain) {
    EXPECT_FALSE(FindText(u"First"));
    // Beside the corner nothing happens.
    firmware.MoveMouse(970, 105);
    firmware.MoveMouse(990, 125);
    EXPECT_FALSE(panel->IsOpen());

    // The second round shows that closing leaves nothing behind that would stop the panel from
    // opening again.
    for (int round = 0; round < 2; ++round) {
        firmware.MoveMouse(990, 105);
        EXPECT_TRUE(panel->IsOpen()) << round;
        firmware.RunFor(350);
        // An ease-in: after half the time it has come less than half the way.
        EXPECT_GT(PanelX(), 850) << round;
        // A leave during the run changes nothing.
        firmware.MoveMouse(600, 150);
        firmware.RunFor(400);
        EXPECT_EQ(PanelX(), 700);
        EXPECT_TRUE(FindText(u"Second"));

        // Leaving to the right or below keeps it open; to the left it closes.
        firmware.MoveMouse(850, 150);
        firmware.MoveMouse(850, 400);
        EXPECT_TRUE(panel->IsOpen());
        firmware.MoveMouse(850, 150);
        firmware.MoveMouse(650, 150);
        EXPECT_FALSE(panel->IsOpen()) << round;
        firmware.RunFor(800);
        // A closed panel is back at its open place but hidden, so its x does not tell whether it
        // is open; the missing text does.
        EXPECT_EQ(PanelX(), 700);
        EXPECT_FALSE(FindText(u"Second"));
    }
}

TEST_F(Panel, ItsItemsTakeTheFocusOnlyWhileItIsOpen) {
    CControl* outside = Add<CButton>(Desktop(), {{X, 100}, {Y, 100}, {Width, 100}, {Height, 40}});
    Focus(outside);
    firmware.Press(fake::kDown, fake::kDown);
    EXPECT_EQ(Focused(), outside->GetView());
    // Even a direct request for the focus is refused while the panel is closed, not just the way
    // there by keys.
    Focus(items[0]);
    EXPECT_NE(Focused(), items[0]->GetView());

    firmware.MoveMouse(990, 105);
    firmware.RunFor(800);
    Focus(items[0]);
    firmware.Press(fake::kDown);
    EXPECT_EQ(Focused(), items[1]->GetView());
    // The first Down reaches the last item and the second stays there: the focus neither wraps to
    // the first item nor leaves for the button outside.
    firmware.Press(fake::kDown, fake::kDown);
    EXPECT_EQ(Focused(), items[2]->GetView());
    firmware.Press(fake::kUp);
    EXPECT_EQ(Focused(), items[1]->GetView());
}

}  // namespace
}  // namespace ovani::test
