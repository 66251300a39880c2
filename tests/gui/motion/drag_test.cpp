/*
 * Drags, resizes and flicks a control with a fake mouse and checks where its view ends up. The
 * view starts at (50, 50) in a parent at (100, 100), so it is at (150, 150) on the screen, and
 * positions are compared within the parent. Flick tests queue their moves, let the loop work
 * through them and then run the clock on to see how far the view coasts.
 */
#include "gui/motion/drag.h"

#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using enum Attribute;

class Drag : public GuiTest {
protected:
    Drag() { control->GetView()->SetPosition(50, 50); }

    void PressAt(int x, int y) {
        // Moves first, so that the press lands at the new place and the way there is no drag.
        firmware.MoveMouse(x, y);
        firmware.SetMouseButton(MouseButton::Primary);
    }
    void Release() { firmware.SetMouseButton(MouseButton::None); }
    std::pair<int, int> Position() const { return {control->GetView()->GetX(), control->GetView()->GetY()}; }

    CView* parent = AddBox(Desktop(), {100, 100, 900, 700}, kit2d::kBlack);
    CControl* control = Add<CControl>(parent, {{Width, 100}, {Height, 456}});
};

TEST_F(Drag, MovesWithThePointerUntilTheRelease) {
    control->SetDragRole(DragRole::Move);
    PressAt(160, 170);
    firmware.MoveMouse(200, 230);
    Release();
    firmware.MoveMouse(400, 400);
    // The pointer went 40 across and 60 down before the release; the later move must change
    // nothing.
    EXPECT_EQ(Position(), std::pair(90, 110));
}

TEST_F(Drag, KeepsToItsAxisAndToABoundOfMinusOne) {
    control->SetDragRole(DragRole::Move);
    control->GetDragMoveBehaviour().SetAxisMode(AxisMode::Vertical);
    control->GetDragMoveBehaviour().SetBounds({.y = {-1, 60}});
    // -1 is a real bound, not a sign for none: 160 pixels up from 50 stops at -1.
    PressAt(160, 170);
    firmware.MoveMouse(300, 10);
    EXPECT_EQ(Position(), std::pair(50, -1));
    firmware.MoveMouse(300, 700);
    EXPECT_EQ(Position(), std::pair(50, 60));
}

TEST_F(Drag, AThumbMovesTheViewTheOtherWayByItsHeight) {
    control->GetView()->SetHeight(912);
    control->SetDragRole(DragRole::Move);
    control->GetDragMoveBehaviour().SetScrollBarMode(true);
    PressAt(160, 170);
    firmware.MoveMouse(160, 180);
    // With this height, 10 pixels down for the pointer are 20 up for the view.
    EXPECT_EQ(Position(), std::pair(50, 30));
}

TEST_F(Drag, ResizesWithinBounds) {
    control->SetDragRole(DragRole::Resize);
    control->GetDragResizeBehaviour().SetBounds({.y = {.minimum = 450}});
    PressAt(160, 170);
    firmware.MoveMouse(190, 110);
    // The width grows by 30 to 130. The height would shrink by 60 to 396 but stops at 450.
    EXPECT_EQ(control->GetView()->GetBounds(), IntRect::FromSize(150, 150, 130, 450));
}

TEST_F(Drag, SurvivesTheRemovalOfTheDraggedControl) {
    control->SetDragRole(DragRole::Move);
    PressAt(160, 170);
    // Removed with the button still down, so the move and the release that follow have no control
    // to go to.
    control->GetView()->Remove();
    firmware.MoveMouse(200, 230);
    Release();
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
}

class Flick : public Drag {
protected:
    // Upward, at 1,400 pixels a second: 14 pixels in each pass of the loop. Returns where the view was let go.
    int FlickUp(int moves) {
        control->SetDragRole(DragRole::Flick);
        PressAt(160, 600);
        for (int move = 1; move <= moves; ++move) firmware.mouse.Queue({160, 600 - 14 * move, MouseButton::Primary});
        // Carries no button and so lets go, at the place of the last move.
        firmware.mouse.Queue({160, 600 - 14 * moves});
        Settle();
        return 50 - 14 * moves;
    }
};

TEST_F(Flick, CoastsAsFarAsItsSpeedCarriesIt) {
    const int released = FlickUp(8);
    firmware.RunFor(1100);
    // The coast covers 700 pixels, half of the 1,400 a second: from -62 to -762.
    EXPECT_EQ(Position(), std::pair(50, released - 700));
}

TEST_F(Flick, SnapsTheEndOfACoastAndKeepsItWithinBounds) {
    control->GetFlickScroller().SetSnapSteps(0, 100);
    control->GetFlickScroller().SetBounds({.x = {.maximum = 20}});
    FlickUp(8);
    firmware.RunFor(1100);
    // The coast would end at -762, which snaps to -800, while x is pulled from 50 to its maximum
    // of 20.
    EXPECT_EQ(Position(), std::pair(20, -800));
}

TEST_F(Flick, FewerThanFiveMovesDoNotCoast) {
    const int released = FlickUp(4);
    firmware.RunFor(1100);
    EXPECT_EQ(Position().second, released);
}

TEST_F(Flick, APressStopsTheCoast) {
    const int released = FlickUp(8);
    control->GetFlickScroller().Press();
    firmware.RunFor(1100);
    // Left alone, the view would travel 700.
    EXPECT_GT(Position().second, released - 200);
}

TEST_F(Flick, AControlRemovedWhileItCoastsLeavesNothingBehind) {
    FlickUp(8);
    firmware.RunFor(200);
    const WeakView view = control->GetView();
    view->Remove();
    // The view is destroyed at once, in mid-coast; the time that follows would expose a scroller
    // that still uses it.
    EXPECT_EQ(view, nullptr);
    firmware.RunFor(1100);
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
}

}  // namespace
}  // namespace ovani::test
