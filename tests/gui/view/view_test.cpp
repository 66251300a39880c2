/*
 * Builds small view trees under Desktop() and checks how views place, size, list, report and
 * highlight themselves. AddBox() takes rectangles relative to the parent, while GetBounds()
 * answers in screen coordinates, so expected values add up the ancestors' offsets. Listener
 * updates are deferred: a test that counts them calls Settle() before it looks at the counter.
 */
#include "gui/core/updatable.h"
#include "gui/layout/list_layout.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using View = GuiTest;

CView* AddRow(CView* parent, int height) {
    CView* row = CreateWidget<CGuiObject>(parent)->GetView();
    row->SetSize(100, height);
    return row;
}

TEST_F(View, DescendantsFollowTheirPositionBase) {
    CView* outer = AddBox(Desktop(), {10, 20, 300, 300}, 0);
    CView* base = AddBox(outer, {5, 5, 50, 50}, 0);
    CView* inner = AddBox(base, {1, 2, 11, 12}, 0);
    outer->SetChildPositionBase(base);
    CView* rebased = AddBox(outer, {3, 3, 13, 13}, 0);

    // base moves to 110 + 5 = 115, 25. inner adds 1, 2 to that; rebased adds 3, 3, since its
    // position counts from base although its parent is outer.
    outer->SetX(110);
    EXPECT_EQ(inner->GetBounds(), (IntRect{116, 27, 126, 37}));
    EXPECT_EQ(rebased->GetBounds(), (IntRect{118, 28, 128, 38}));
}

TEST_F(View, AlignmentFollowsBothSizes) {
    CView* parent = AddBox(Desktop(), {0, 0, 101, 80}, 0);
    CView* child = AddBox(parent, {0, 0, 50, 10}, 0);
    child->SetMarginY(4);
    child->SetAlignX(Alignment::Center);
    child->SetAlignY(Alignment::End);
    // Centre: (101 - 50) / 2 is cut to 25. End: 80 - 10 for the height - 4 for the margin = 66.
    EXPECT_EQ(child->GetBounds(), (IntRect{25, 66, 75, 76}));
    parent->SetWidth(200);
    child->SetHeight(20);
    EXPECT_EQ(child->GetBounds(), (IntRect{75, 56, 125, 76}));
}

TEST_F(View, AutoWidthCountsVisibleChildrenOnly) {
    CView* parent = AddBox(Desktop(), {0, 0, 10, 10}, 0);
    parent->SetAutoWidth(true);
    parent->SetAutoWidthExtra(6);
    AddBox(parent, {0, 0, 80, 40}, 0);
    CView* wide = AddBox(parent, {20, 0, 120, 10}, 0);
    // The furthest right edge of a visible child plus the extra: 120 + 6, then 80 + 6 once the
    // wide box is hidden.
    EXPECT_EQ(parent->GetBounds(), (IntRect{0, 0, 126, 10}));
    wide->SetVisible(false);
    EXPECT_EQ(parent->GetWidth(), 86);
}

TEST_F(View, IsKeptInsideItsClipAncestorLeftEdgeFirst) {
    CView* clip = AddBox(Desktop(), {100, 100, 200, 200}, 0);
    clip->SetClipChildren(true);
    CView* view = AddBox(AddBox(clip, {0, 0, 10, 10}, 0), {-10, 90, 20, 95}, 0);
    view->SetKeepInsideOnResize(true);
    // The box in between does not clip, so its parent sets the limits. The bottom would be at 190
    // + 30 = 220, past 200, which moves the top to 170. At 115 wide the view cannot fit into 100,
    // and the left edge wins.
    view->SetSize(115, 30);
    EXPECT_EQ(view->GetBounds().top, 170);
    view->SetX(-10);
    view->KeepInsideClipAncestor();
    EXPECT_EQ(view->GetX(), 0);
}

TEST_F(View, AListClosesUpOverHiddenExcludedAndRemovedRows) {
    CView* list = CView::Create(Desktop());
    list->SetAutoHeight(true);
    auto* layout = list->SetLayout<CListLayout>(CListLayout::Direction::Vertical);
    layout->SetStartOffset(3);
    layout->SetGap(2);
    CView* rows[] = {AddRow(list, 10), AddRow(list, 20), AddRow(list, 30), AddRow(list, 40)};
    EXPECT_EQ(rows[3]->GetY(), 69);

    rows[0]->SetVisible(false);
    rows[1]->SetExcludeFromParentLayout(true);
    rows[2]->BringToFront();
    // BringToFront() reorders the children but not the list: rows[2] still precedes rows[3], which
    // lands at 3 + 30 + 2 = 35.
    list->Relayout();
    EXPECT_EQ(rows[3]->GetY(), 35);

    rows[2]->Remove();
    rows[0]->BringToFront();
    // Brings the children back into the list's order, where the hidden rows[0] has kept its first
    // place.
    layout->ApplyChildOrder(*list);
    EXPECT_EQ(list->GetFirstChild(), rows[0]);
    EXPECT_EQ(list->GetHeight(), 43);
}

TEST_F(View, AListenerHearsOnlyWhatItAskedForAndGoesWithTheView) {
    int updates = 0;
    CView* view = CView::Create(Desktop());
    view->AddListener(MakeUpdatable([&] { ++updates; }), ViewChange::Width);
    view->SetX(5);
    Settle();
    EXPECT_EQ(updates, 0);
    view->SetWidth(5);
    view->SetWidth(6);
    Settle();
    EXPECT_EQ(updates, 1);
    view->SetWidth(7);
    // The view goes before Settle() runs, so the pending width update must be dropped with it.
    view->Remove();
    Settle();
    EXPECT_EQ(updates, 1);
}

TEST_F(View, FocusSearchAndHighlightFollowTheLinkedView) {
    CView* group = CView::Create(Desktop());
    CView* rows[] = {AddRow(group, 10), AddRow(group, 10), AddRow(group, 10)};
    for (CView* row : rows) row->SetFocusable(true);
    rows[1]->SetEnabled(true);
    rows[2]->SetEnabled(true);
    EXPECT_EQ(CView::NextFocusable(group), rows[1]);

    Desktop()->SetTrackHighlight(true);
    Desktop()->SetLinkedView(group);
    // The links lead from Desktop() through group to a row; the highlight must reach that end and
    // leave the previous row.
    for (CView* row : {rows[1], rows[2]}) {
        group->SetLinkedView(row);
        Desktop()->UpdateHighlight();
        EXPECT_EQ(CView::NextFocusable(group), row);
        EXPECT_EQ(CView::PrevFocusable(group), row);
    }
    EXPECT_FALSE(rows[1]->GetHighlighted());
    EXPECT_TRUE(rows[2]->GetHighlighted());

    group->SetVisible(false);
    EXPECT_EQ(CView::NextFocusable(group), nullptr);
}

}  // namespace
}  // namespace ovani::test
