/*
 * Places boxes in a view 250 wide and 300 high and checks the coordinates that the flow layout
 * gives them. AddChild also notifies the view, and tests call Relayout where they change children
 * behind the layout's back.
 */
#include "gui/layout/flow_layout.h"

#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

class FlowLayout : public GuiTest {
protected:
    CView* AddChild(int width, int height) {
        CView* child = AddBox(view, {0, 0, width, height}, kit2d::kWhite);
        view->NotifyChildAdded(child);
        return child;
    }
    static std::pair<int, int> At(const CView* child) { return {child->GetX(), child->GetY()}; }

    // Declared before the layout, whose initializer needs it.
    CView* view = AddBox(Desktop(), {0, 0, 250, 300}, kit2d::kBlack);
    CFlowLayout* layout = view->SetLayout<CFlowLayout>();
};

TEST_F(FlowLayout, WrapsRowsAndMeasuresUpToTheFirstHiddenChild) {
    layout->SetSpacing({.topMargin = 5, .horizontalGap = 10, .verticalGap = 10});
    CView* first = AddChild(100, 30);
    CView* second = AddChild(100, 30);
    CView* tooWide = AddChild(400, 30);
    // Raising a child changes its place in the stack, but the flow keeps to the order of adding.
    first->BringToFront();
    view->Relayout();
    EXPECT_EQ(At(first), std::pair(0, 5));
    EXPECT_EQ(At(second), std::pair(110, 5));
    // The second row starts at 5 + 30 + 10 = 45.
    EXPECT_EQ(At(tooWide), std::pair(0, 45));
    EXPECT_EQ(layout->GetContentHeight(), 80);

    tooWide->SetVisible(false);
    EXPECT_EQ(layout->GetContentHeight(), 40);
    first->Remove();
    EXPECT_EQ(At(second), std::pair(0, 5));
}

TEST_F(FlowLayout, FlowsAroundAFixedChildEvenWithANegativeGap) {
    layout->SetSpacing({.horizontalGap = -5, .verticalGap = -5});
    CView* flowing = AddChild(100, 30);
    CView* fixed = AddChild(50, 50);
    fixed->SetExcludeFromParentLayout(true);
    fixed->SetPosition(0, 0);
    view->Relayout();
    // The fixed child covers x from 0 to 50, and the gap of -5 must not pull its neighbour back to
    // 45.
    EXPECT_EQ(At(flowing), std::pair(50, 0));
}

TEST_F(FlowLayout, FillsFromTheBottomRightCorner) {
    layout->SetMode(FlowMode::BottomRight);
    const CView* children[] = {AddChild(80, 20), AddChild(80, 20), AddChild(80, 20)};
    // The last child added takes the corner.
    EXPECT_EQ(At(children[2]), std::pair(160, 280));
    EXPECT_EQ(At(children[1]), std::pair(65, 280));
    EXPECT_EQ(At(children[0]), std::pair(0, 300));
}

}  // namespace
}  // namespace ovani::test
