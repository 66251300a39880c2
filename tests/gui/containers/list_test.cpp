// The vertical list, with rows and with a tree in it.
#include <functional>

#include "gui/containers/flow_container.h"
#include "gui/containers/scroll_view.h"
#include "gui/containers/tree_node.h"
#include "gui/containers/vertical_list.h"
#include "gui/controls/button.h"
#include "gui/controls/date_time_editor.h"
#include "platform/base/format.h"
#include "tests/gui/gui_fixture.h"
#include "tests/gui/page_work.h"

namespace ovani::test {
namespace {

// Drives a vertical list with keys, wheel, pointer and events, and checks where the focus and the
// scroll position end up. The first fixture fills the list with equal rows, so the expected scroll
// positions can be worked out from the row height and the viewport height of 380. The second
// derives from it and puts a small tree of sections into the same list, whose state is read back
// as one string of titles. Scrolling takes time, so most key tests run the fake clock before they
// look. Tests with several cases empty the list between them, because the fixture's list and row
// pointers are shared by the cases.
constexpr int kRowHeight = 40;

class List : public GuiTest {
protected:
    // As on a settings page: each row is a group around a control.
    void AddRows(int count) {
        // Titles count from 0 in each call, while the vector keeps growing. After a second call an
        // index and a title may no longer agree.
        for (int i = 0; i < count; ++i) {
            // The automatic height gives kRowHeight: the button's 30 plus the margin of 5 above
            // and below make 40.
            auto* row = Add<CFlowContainer>(content, {{Attribute::Width, 380},
                                                      {Attribute::AutoHeight, true},
                                                      {Attribute::LayoutTopMargin, 5},
                                                      {Attribute::FocusedBackgroundColor, 0xFF204060}});
            rows.push_back(
                Add<CButton>(row->GetContentContainer(), {{Attribute::Width, 200}, {Attribute::Height, 30}}));
            SetText(rows.back(), Format(u"Row %d", i));
        }
        Settle();
    }

    void PressAndWait(fake::Key key, int times = 1) {
        // The presses follow each other without a pause, so later ones arrive while the list may
        // still be scrolling. Only the state after the last one has come to rest is seen by the
        // caller.
        for (int i = 0; i < times; ++i) firmware.Press(key);
        firmware.RunFor(150);
    }

    // The content view moves up under a fixed viewport, so its Y is zero or negative and the sign
    // is turned here.
    int Scrolled() const { return -content->GetY(); }

    // A row around a date editor, which grows as it opens.
    std::pair<CFlowContainer*, CDateEditor*> AddEditorRow() {
        // The row is not added to the vector and nothing is settled here; the caller does that
        // before it reads positions.
        auto* row = Add<CFlowContainer>(content, {{Attribute::Width, 380}, {Attribute::AutoHeight, true}});
        auto* editor = Add<CDateEditor>(row->GetContentContainer(), {{Attribute::Width, 200},
                                                                     {Attribute::Focusable, true},
                                                                     {Attribute::LayoutGapX, 4},
                                                                     {Attribute::LayoutGapY, 4}});
        editor->SetValueType(GuiValueType::Date);
        editor->SetValue(efi::Time{2024, 3, 5});
        return {row, editor};
    }

    // Grabs the thumb by its middle and lets go at the end, so that later pointer moves do not go
    // on dragging.
    void DragThumbBy(int distance) {
        const IntRect thumb = list->GetScrollView().GetThumb()->GetBounds();
        const int y = (thumb.top + thumb.bottom) / 2;
        firmware.MoveMouse(thumb.left + 1, y);
        firmware.SetMouseButton(MouseButton::Primary);
        firmware.MoveMouse(thumb.left + 1, y + distance);
        firmware.SetMouseButton(MouseButton::None);
    }

    // Created while the fixture is constructed. The content pointer below is taken from it, so the
    // two members have to stay in this order.
    CVerticalListContainer* list = Add<CVerticalListContainer>(
        Desktop(), {{Attribute::Y, 100}, {Attribute::Width, 400}, {Attribute::Height, 380}});
    CView* content = list->GetContentContainer();
    std::vector<CButton*> rows;
};

TEST_F(List, KeepsTheFocusInSight) {
    AddRows(24);
    // With the first row disabled, Row 1 is the topmost that can take the focus, yet going further
    // up must still bring the disabled row into sight.
    rows[0]->SetState(ControlState::Disabled);
    Focus(rows[1]);
    const struct {
        fake::Key key;
        int times;
        const char16_t* focused;
        int scrolled;
    } steps[] = {
        {fake::kDown, 7, u"Row 8", 0},        {fake::kDown, 1, u"Row 9", 20},       {fake::kDown, 5, u"Row 14", 220},
        {fake::kUp, 13, u"Row 1", 40},        {fake::kUp, 1, u"Row 1", 0},          {fake::kPageDown, 1, u"Row 9", 360},
        {fake::kPageDown, 1, u"Row 15", 580}, {fake::kPageDown, 1, u"Row 15", 580}, {fake::kPageUp, 1, u"Row 6", 220},
        {fake::kEnd, 1, u"Row 23", 580},      {fake::kDown, 1, u"Row 23", 580},     {fake::kHome, 1, u"Row 1", 0},
    };
    // The steps build on each other, each starting from the focus and scroll the last one left.
    // The 24 rows are 960 high, so 580 is the furthest scroll. Row 9 ends at 400 and needs 20.
    // Page Down from the top brings Row 9, cut by the lower edge, to the top at 360; the next is
    // held at 580, where Row 15 at 600 is the first whole row.
    for (const auto& [key, times, focused, scrolled] : steps) {
        PressAndWait(key, times);
        EXPECT_EQ(FocusedText(), focused);
        EXPECT_EQ(Scrolled(), scrolled);
    }

    // The pointer is outside the list, so the wheel acts on the focus instead: ten notches take it
    // from Row 1 to Row 11.
    for (int notch = 0; notch < 10; ++notch) firmware.Click(700, 700, MouseButton::WheelDown);
    firmware.RunFor(150);
    EXPECT_EQ(FocusedText(), u"Row 11");

    Focus(rows[20]);
    SetLastFocusedView(rows[20]->GetView());
    // The event travels up from the row to the list that scrolls. Row 20 ends at 21 * 40 = 840, so
    // 460 puts its lower edge on that of the viewport.
    rows[20]->GetView()->PostEventUp(GuiEventCode::ScrollIntoView);
    EXPECT_EQ(Scrolled(), 21 * kRowHeight - 380);
}

// As when a row has been added at the end: it comes into sight, and the focus stays where it was.
TEST_F(List, ItsOwnActionShowsTheEndAndOnlyTellsTheLastRowOfTheFocus) {
    AddRows(24);
    Focus(rows[1]);
    std::vector<ControlEvent> lastRowHeard;
    // Other events are left out, so the check below speaks of the focus alone.
    rows[23]->SetNotify([&](ItemDescriptor*, ControlNotification& notification) {
        if (notification.event == ControlEvent::FocusGained || notification.event == ControlEvent::FocusLost)
            lastRowHeard.push_back(notification.event);
    });
    EXPECT_TRUE(list->OnAction(EngineAction::RevealEnd));
    firmware.RunFor(150);
    EXPECT_EQ(Scrolled(), 580);
    EXPECT_TRUE(rows[1]->IsFocused());
    EXPECT_FALSE(rows[23]->IsFocused());
    // The last row is told of a focus that comes and goes, although the focus itself stays on Row
    // 1 throughout.
    EXPECT_THAT(lastRowHeard, testing::ElementsAre(ControlEvent::FocusGained, ControlEvent::FocusLost));
}

TEST_F(List, PageDownStopsAtTheEndOfContentLessThanTwoPagesHigh) {
    AddRows(19);
    // Starting 30 down, a whole page of 380 would lead to 410, but the content of 760 can scroll
    // no further than 380.
    content->SetY(-30);
    Focus(rows[1]);
    PressAndWait(fake::kPageDown, 2);
    EXPECT_EQ(Scrolled(), 19 * kRowHeight - 380);
}

TEST_F(List, AShortListNeitherScrollsNorShowsAThumb) {
    // Five rows take 200 of the 380, so neither the keys nor a drag of the content has anywhere to
    // go.
    AddRows(5);
    Focus(rows[2]);
    PressAndWait(fake::kPageDown);
    EXPECT_EQ(FocusedText(), u"Row 2");
    PressAndWait(fake::kEnd);
    firmware.Drag(300, 200, 300, 120);
    EXPECT_EQ(Scrolled(), 0);
    EXPECT_FALSE(list->GetScrollView().GetThumb()->GetVisible());
}

TEST_F(List, MovingTheFocusCopiesOnlyTheTwoRows) {
    AddRows(24);
    Focus(rows[2]);
    Settle();
    // The layout was settled first, so drawing still owed from the setup is not counted against
    // the key press.
    firmware.graphics.blts.clear();
    PressAndWait(fake::kDown);
    size_t pixels = 0;
    for (const fake::BltRecord& blt : firmware.graphics.blts) pixels += blt.width * blt.height;
    // Without this lower bound a key press that drew nothing at all would pass the limit below.
    EXPECT_GT(pixels, 0U);
    EXPECT_LE(pixels, 2U * 380 * kRowHeight);
}

TEST_F(List, TheThumbShowsThePlaceAndThePointerDragsEither) {
    list->GetView()->SetHeight(400);
    AddRows(40);
    content->SetY(-400);
    Settle();
    // 40 rows are 1600 high in a viewport of 400, so the thumb is a quarter of it, 100 long.
    // Scrolled by 400, it starts a quarter of the way down: 100 for the list's own Y plus 100.
    EXPECT_EQ(list->GetScrollView().GetThumb()->GetBounds(), (IntRect{390, 200, 393, 300}));

    firmware.MoveMouse(391, 250);
    firmware.SetMouseButton(MouseButton::Primary);
    firmware.MoveMouse(391, 307);
    firmware.SetMouseButton(MouseButton::None);
    // One pixel of thumb stands for 4 of content. The list moves 200, worth 50 pixels of thumb,
    // while the pointer travelled 57.
    EXPECT_EQ(Scrolled(), 600);

    firmware.MoveMouse(100, 300);
    firmware.SetMouseButton(MouseButton::Primary);
    firmware.MoveMouse(100, 250);
    firmware.SetMouseButton(MouseButton::None);
    // Dragging the content itself goes one to one and the other way: 50 up scrolls 50 further.
    EXPECT_EQ(Scrolled(), 650);

    // The vector keeps its 40 entries, so the loop runs 28 times and leaves 12 rows. Their 480
    // allow a scroll of 80, and the list must come back from 650 to that.
    for (size_t i = 12; i < rows.size(); ++i) content->GetLastChild()->Remove();
    Settle();
    EXPECT_EQ(Scrolled(), 12 * kRowHeight - 400) << "the list got shorter";
}

// An editor grows downwards as it opens, which may take Set and Cancel below the viewport.
TEST_F(List, AnOpenedEditorIsScrolledIntoViewWholeAndClosesBackToThePage) {
    // A negative value stands for the end of the content, since the height of the opened editor is
    // not written down here.
    const struct {
        int rowsAbove;
        int scrolledOpen;
    } cases[] = {{0, 0}, {4, 0}, {8, -1}};
    for (const auto& [rowsAbove, scrolledOpen] : cases) {
        AddRows(rowsAbove);
        auto [row, editor] = AddEditorRow();
        Focus(editor);
        Settle();
        ASSERT_EQ(Scrolled(), 0);

        firmware.Press(fake::kEnter);
        const IntRect viewport = list->GetContentView()->GetBounds();
        EXPECT_LE(row->GetView()->GetBounds().bottom, viewport.bottom) << rowsAbove;
        EXPECT_GE(row->GetView()->GetBounds().top, viewport.top) << rowsAbove;
        EXPECT_EQ(Scrolled(), scrolledOpen < 0 ? content->GetHeight() - viewport.Height() : scrolledOpen);
        ClickText(u"Cancel");
        EXPECT_FALSE(editor->IsOpen());
        EXPECT_EQ(Scrolled(), 0) << rowsAbove;

        while (content->GetFirstChild()) content->GetFirstChild()->Remove();
        // These pointers belong to the rows just removed, and the next case indexes from the start
        // again.
        rows.clear();
        Settle();
    }
}

// In the middle of a long list the rows below keep the content tall, so only the editor can take back what its
// opening scrolled; a scroll that came after the opening is the user's and stays.
TEST_F(List, AnEditorThatScrolledTheListAsItOpenedPutsTheListBackAsItCloses) {
    // Both negative values are markers, told apart from real scroll positions, which start at 0.
    constexpr int kUsersPlace = -1;
    constexpr int kWholeRow = -2;  // where the Down came to rest, which shows the closed row whole
    const struct {
        const char* what;
        int rowsAbove;
        int scrolledBefore;
        bool downToIt;  // opened by Enter typed with the Down to the editor, while that Down still scrolls
        std::function<void()> between;
        int scrolledAfter;
    } cases[] = {
        {"from the top", 8, 0, false, [] {}, 0},
        {"from further down", 14, 240, false, [] {}, 240},
        {"the thumb dragged while open", 8, 0, false, [&] { DragThumbBy(30); }, kUsersPlace},
        {"opened as the Down to it scrolled", 9, 0, true, [] {}, kWholeRow},
    };
    for (const auto& [what, rowsAbove, scrolledBefore, downToIt, between, scrolledAfter] : cases) {
        AddRows(rowsAbove);
        auto [row, editor] = AddEditorRow();
        // The rows below keep the content tall after the editor closes, so the list is not pulled
        // back merely by having become shorter.
        AddRows(10);
        content->SetY(-scrolledBefore);
        // The two pointer types have no common type of their own, so one is cast to the base for
        // the conditional to compile.
        Focus(downToIt ? rows[rowsAbove - 1] : static_cast<CGuiObject*>(editor));
        Settle();
        ASSERT_EQ(Scrolled(), scrolledBefore) << what;

        // No clock is run between the two keys. That is what makes Enter arrive while the Down is
        // still scrolling; a wait here would turn this into an ordinary opening.
        if (downToIt) firmware.Press(fake::kDown);
        firmware.Press(fake::kEnter);
        const int scrolledOpen = Scrolled();
        EXPECT_GT(scrolledOpen, scrolledBefore) << what;
        const IntRect viewport = list->GetContentView()->GetBounds();
        EXPECT_LE(row->GetView()->GetBounds().bottom, viewport.bottom) << what;
        between();
        // Taken before closing, so that the case with the dragged thumb can tell whether the close
        // moved the list away from the user's place.
        const int scrolledBetween = Scrolled();
        if (editor->IsOpen()) firmware.Press(fake::kEsc);
        Settle();
        EXPECT_FALSE(editor->IsOpen()) << what;
        // The place where the Down would have come to rest is not given as a number, so it is
        // checked by its effect: the list has scrolled and the closed row is whole.
        if (scrolledAfter == kWholeRow) {
            EXPECT_GT(Scrolled(), 0) << what;
            EXPECT_LE(row->GetView()->GetBounds().bottom, viewport.bottom) << what;
        } else {
            EXPECT_EQ(Scrolled(), scrolledAfter == kUsersPlace ? scrolledBetween : scrolledAfter) << what;
        }
        // Makes sure the drag really moved the list; otherwise the case would pass without testing
        // anything.
        if (scrolledAfter == kUsersPlace) EXPECT_NE(scrolledBetween, scrolledOpen) << what;

        while (content->GetFirstChild()) content->GetFirstChild()->Remove();
        rows.clear();
        Settle();
    }
}

class Tree : public List {
protected:
    CTreeNodeContainer* AddNode(CControl* parent, std::u16string_view title) {
        auto* node = Add<CTreeNodeContainer>(parent->GetContentContainer(), {{Attribute::Width, 380},
                                                                             {Attribute::AutoHeight, true},
                                                                             {Attribute::Focusable, true},
                                                                             {Attribute::Collapsible, true},
                                                                             {Attribute::FontSize, 16}});
        SetText(node, title);
        return node;
    }

    // Gives the visible titles in one string, with brackets around those whose nearest section has
    // the focus. A plain row therefore gets brackets when the section holding it is focused.
    std::u16string Titles() {
        Settle();
        std::u16string titles;
        for (const VisibleText& text : VisibleTexts()) {
            titles += FindAncestor<CTreeNodeContainer>(text.view)->IsFocused() ? u"[" + text.text + u"]" : text.text;
        }
        return titles;
    }

    // Members are initialised in the order they are declared, so each parent has to stand above
    // its children.
    CTreeNodeContainer* a = AddNode(list, u"A");
    CTreeNodeContainer* b = AddNode(a, u"b");
    CTreeNodeContainer* inner = AddNode(b, u"1");
    CTreeNodeContainer* withheld = AddNode(a, u"x");
    CTreeNodeContainer* c = AddNode(a, u"c");
    CTreeNodeContainer* d = AddNode(list, u"D");
};

TEST_F(Tree, ExpandsCollapsesAndIsWalkedByTheKeys) {
    // From here on x must be missing from the titles and be passed over by Down and Up.
    withheld->SetState(ControlState::Disabled);
    Focus(a);
    EXPECT_EQ(Titles(), u"[A]D");
    const std::pair<fake::Key, const char16_t*> steps[] = {
        {fake::kRight, u"[A]bcD"}, {fake::kDown, u"A[b]cD"},  {fake::kRight, u"A[b]1cD"}, {fake::kDown, u"Ab[1]cD"},
        {fake::kDown, u"Ab1[c]D"}, {fake::kDown, u"Ab1c[D]"}, {fake::kDown, u"Ab1c[D]"},  {fake::kUp, u"Ab1[c]D"},
        {fake::kUp, u"Ab[1]cD"},   {fake::kUp, u"A[b]1cD"},   {fake::kUp, u"[A]b1cD"},    {fake::kLeft, u"[A]D"},
    };
    // Right expands and stays on the section, Down enters it, and Down on the last title changes
    // nothing. The final Left hides b and 1 along with the rest of A.
    for (const auto& [key, titles] : steps) {
        firmware.Press(key);
        EXPECT_EQ(Titles(), titles);
    }
    // With A collapsed, D lies directly under one header, which is 23 high.
    EXPECT_EQ(d->GetView()->GetY(), 23);
}

TEST_F(Tree, TheLeftEndTogglesAndTheRightEndActivates) {
    Settle();
    // The two clicks mark the border of the toggle: at 21 nothing expands, at 20 it does, and
    // neither sends an event.
    firmware.Click(21, 110);
    EXPECT_FALSE(a->IsExpanded());
    firmware.Click(20, 110);
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_THAT(TakeEvents(), testing::IsEmpty());

    firmware.Click(370, 110);
    firmware.Press(fake::kEnter);
    EXPECT_THAT(TakeEvents(), testing::ElementsAre(ControlEvent::Activate, ControlEvent::Activate));
}

TEST_F(Tree, ExpandsAllAndKeepsItsTitlesOnTop) {
    list->GetView()->BroadcastEvent(GuiEventCode::ExpandAll);
    // Raising c and then b changes which view is in front; the resize event then makes the section
    // lay itself out. The titles must still read in their first order, including x, which is not
    // disabled here.
    c->GetView()->BringToFront();
    b->GetView()->BringToFront();
    b->GetView()->PostEvent(GuiEventCode::ChildResized);
    EXPECT_EQ(Titles(), u"Ab1xcD");
    list->GetView()->BroadcastEvent(GuiEventCode::CollapseAll);
    EXPECT_EQ(Titles(), u"AD");
}

TEST_F(Tree, ARowOfACollapsedSectionWaitsForItToExpand) {
    auto* row = Add<CButton>(d->GetContentContainer(), {{Attribute::Width, 200}, {Attribute::Height, 30}});
    SetText(row, u"row");
    EXPECT_EQ(Titles(), u"AD");
    firmware.Click(20, 133);
    // The click on D's toggle also focuses it, and the row shares its brackets.
    EXPECT_EQ(Titles(), u"A[D][row]");
    firmware.Click(20, 133);
    // Setting the state to normal must not make the row visible by itself while its section is
    // collapsed.
    row->SetState(ControlState::Normal);
    EXPECT_EQ(Titles(), u"A[D]");
}

TEST_F(Tree, PageKeysStopAtTheEndAndAtANodeThatRefusesTheFocus) {
    std::vector<CTreeNodeContainer*> more;
    for (int i = 0; i < 20; ++i) more.push_back(AddNode(list, Format(u"Node %d", i)));
    Settle();
    Focus(a);
    firmware.Press(fake::kPageDown);
    EXPECT_EQ(FocusedText(), u"Node 19");
    // 22 headers of 23 make 506, so the end is reached at 126, well before a whole page.
    EXPECT_EQ(Scrolled(), 22 * 23 - 380);

    // Node 10 is made unable to take the focus, so Page Up stops just below it at Node 11 instead
    // of reaching the top.
    GetFocusChain().AddOrUpdate(more[10]->GetView(), false);
    firmware.Press(fake::kPageUp);
    EXPECT_EQ(FocusedText(), u"Node 11");
}

// The favourites' tree puts the questions of a whole page into one section, and makes them all in one refresh.
TEST_F(Tree, ASectionOfManyRowsIsStackedOnce) {
    constexpr int kFew = 100;
    constexpr int kMany = 8 * kFew;
    std::vector<CView*> added;
    const auto fill = [&](CTreeNodeContainer* section, int count) {
        added.clear();
        return WorkOf([&] {
            // Holds the layout back until it goes out of scope, which is still inside the measured
            // work, so the one stacking is counted.
            const LayoutBatch batch;
            for (int i = 0; i < count; ++i) {
                added.push_back(
                    Add<CButton>(section->GetContentContainer(), {{Attribute::Width, 200}, {Attribute::Height, 30}})
                        ->GetView());
            }
        });
    };
    const PageWork few = fill(withheld, kFew);
    const PageWork many = fill(d, kMany);
    // Eight times the rows may cost at most nine times the placements. Stacking again for each
    // added row would grow with the square, about 64 times.
    EXPECT_LE(many.childrenPlaced, 9 * few.childrenPlaced);

    d->SetExpanded(true);
    Settle();
    // The vector holds the rows of the second fill by now, as each fill clears it first.
    const int step = added[1]->GetY() - added[0]->GetY();
    EXPECT_GE(step, 30);
    // 800 rows have 799 steps between first and last, so a gap or an overlap anywhere among them
    // changes the total.
    EXPECT_EQ(added.back()->GetY() - added.front()->GetY(), (kMany - 1) * step);
    EXPECT_GE(d->GetView()->GetHeight(), added.back()->GetY() + added.back()->GetHeight());
}

}  // namespace
}  // namespace ovani::test
