/*
 * Moves the focus and the content of a vertical list by rows, by pages and to its ends. The
 * content's y is 0 at the top and falls below 0 as the list scrolls down, so forward steps are
 * subtracted. Steps and jumps to an end are animated, while page turns set the position directly.
 * Code that does so calls Settle first, so that no running scroll works against the new position.
 */
#include "gui/containers/vertical_list.h"

#include <algorithm>

#include "gui/core/focus_chain.h"

namespace ovani {

CVerticalListContainer::CVerticalListContainer(CView* parent) : CListContainer(parent, ScrollAxis::Vertical) {
    SetClassId(kClassId);
    inner_->SetAutoHeight(true);
}

bool CVerticalListContainer::OnAction(EngineAction action) {
    switch (action) {
        case EngineAction::Up:
        case EngineAction::Down:
            Step(action == EngineAction::Up ? Direction::Backward : Direction::Forward);
            return true;
        case EngineAction::PageUp:
        case EngineAction::PageDown:
            TurnPage(action == EngineAction::PageUp ? Direction::Backward : Direction::Forward);
            return true;
        case EngineAction::Home:
        case EngineAction::End:
            MoveFocusTo(ScrollToEnd(action == EngineAction::Home ? Direction::Backward : Direction::Forward));
            return true;
        case EngineAction::RevealEnd:
            if (CView* last = ScrollToEnd(Direction::Forward)) {
                const ViewGuard guard(last);
                last->FocusGained();
                last->FocusLost();
            }
            return true;
        default:
            return false;
    }
}

void CVerticalListContainer::OnEvent(GuiEventCode code) {
    switch (code) {
        case GuiEventCode::MoveUp:
            return Step(Direction::Backward);
        case GuiEventCode::MoveDown:
            return Step(Direction::Forward);
        case GuiEventCode::PageUp:
            return TurnPage(Direction::Backward);
        case GuiEventCode::PageDown:
            return TurnPage(Direction::Forward);
        case GuiEventCode::Home:
        case GuiEventCode::End:
            OnAction(code == GuiEventCode::Home ? EngineAction::Home : EngineAction::End);
            return;
        case GuiEventCode::ScrollIntoView:
            return Reveal(RowAround(LastFocusedView()), Motion::Immediate);
        case GuiEventCode::FocusGained:
            AdoptFocusedChild();
            return GetView()->UpdateHighlight();
        case GuiEventCode::FocusLost:
            // Ends here and is not passed up, unlike the events of the default case.
            return;
        case GuiEventCode::ChildResized:
            return ReportResize();
        default:
            return GetView()->PostEventUp(code);
    }
}

// The whole row is brought into sight with its control, unless it is too high for that.
const CView* CVerticalListContainer::RowAround(const CView* view) const {
    const CView* row = view;
    while (row && row->GetParent() != inner_) row = row->GetParent();
    return row && row->GetHeight() <= GetContentView()->GetHeight() ? row : view;
}

void CVerticalListContainer::Step(Direction direction) {
    // Without a current child there is no row to step from, and the list does not scroll either.
    if (!GetCurrentChild()) return;
    CView* target = FindNeighbor(direction);
    if (target) {
        Reveal(RowAround(target), Motion::Animated);
    } else {
        target = ScrollToEnd(direction);  // shows the rows beyond the last that takes the focus
    }
    MoveFocusTo(target);
}

CView* CVerticalListContainer::ScrollToEnd(Direction direction) {
    const bool toTop = direction == Direction::Backward;
    CView* row = toTop ? inner_->GetFirstChild() : inner_->GetLastChild();
    while (row && !row->GetVisible()) row = toTop ? row->GetNextSibling() : row->GetPrevSibling();
    if (!row) return nullptr;
    // Content that fits into the viewport stays where it is, but the search for a view to focus
    // still takes place.
    if (inner_->GetHeight() > GetContentView()->GetHeight()) {
        Settle();
        Align(row, toTop ? ScrollEdge::Leading : ScrollEdge::Trailing, Motion::Animated);
    }
    // The view to focus may lie further in than the row that was aligned: a heading that takes no
    // focus is brought to the top, and the focus goes to the first view after it that can have it.
    return toTop ? CView::NextFocusable(row) : CView::PrevFocusable(row);
}

bool CVerticalListContainer::ScrollWithoutFocus(EngineAction action) {
    switch (action) {
        case EngineAction::Up:
        case EngineAction::Down:
        case EngineAction::PageUp:
        case EngineAction::PageDown:
        case EngineAction::Home:
        case EngineAction::End:
            break;
        default:
            return false;
    }
    // One focusable view is enough to refuse: the keys then belong to the normal walk, and false
    // tells the caller that nothing was scrolled.
    if (CView::NextFocusable(inner_->GetFirstChild())) return false;
    if (action == EngineAction::Up || action == EngineAction::Down) {
        ScrollByRow(action == EngineAction::Up ? Direction::Backward : Direction::Forward);
        return true;
    }
    // With nothing to focus, paging and the jumps to the ends only scroll, as their searches for a
    // target come back empty.
    return OnAction(action);
}

// Brings in the rest of the row that the edge ahead cuts, or else the row beyond it; a row higher than the viewport
// comes a viewport at a time.
void CVerticalListContainer::ScrollByRow(Direction direction) {
    Settle();
    const IntRect viewport = GetContentView()->GetBounds();
    const bool forward = direction == Direction::Forward;
    int distance = 0;
    for (const CView* child : inner_->Children()) {
        if (!child->GetVisible()) continue;
        const IntRect row = child->GetBounds();
        if (forward && row.bottom > viewport.bottom) {
            // With the viewport's bottom at 300, a row from 280 to 330 gives 30, just enough to
            // show the rest of it.
            distance = row.bottom - viewport.bottom;
            break;
        }
        // Going backward, each row that starts above the viewport replaces the distance, so the
        // nearest one counts: with the top at 100 and rows at 40, 80 and 120 the result is 20.
        if (!forward && row.top >= viewport.top) break;
        distance = viewport.top - row.top;
    }
    // A row 900 high in a viewport of 200 thus moves by 200 at most, and never past the end of the
    // content.
    const int step = std::min({distance, viewport.Height(), RoomToScroll(direction)});
    if (step > 0) inner_->SetY(inner_->GetY() + (forward ? -step : step));
}

int CVerticalListContainer::RoomToScroll(Direction direction) const {
    // For content 1000 high at y -250 in a viewport of 300, there is room for 250 backward and 450
    // forward. Content shorter than the viewport gives 0.
    const int above = -inner_->GetY();
    return std::max(
        direction == Direction::Backward ? above : inner_->GetHeight() - above - GetContentView()->GetHeight(), 0);
}

// One viewport, less the visible part of a row that its far edge cuts: that row is then shown whole.
int CVerticalListContainer::PageDistance(Direction direction) const {
    const IntRect viewport = GetContentView()->GetBounds();
    const int edge = direction == Direction::Forward ? viewport.bottom : viewport.top;
    for (const CView* child : inner_->Children()) {
        const IntRect row = child->GetBounds();
        if (!child->GetVisible() || row.top >= edge || row.bottom <= edge) continue;
        // In a viewport from 100 to 300, a row from 260 to 340 gives 160 forward, which puts its
        // top at the upper edge. Backward, a row from 60 to 140 also gives 160, which puts its
        // bottom at the lower edge.
        const int distance = direction == Direction::Forward ? row.top - viewport.top : viewport.bottom - row.bottom;
        // A cut row that fills the viewport gives 0 or less, which would stop the paging; it is
        // passed through by whole viewports instead.
        if (distance > 0) return distance;
    }
    return viewport.Height();
}

void CVerticalListContainer::TurnPage(Direction direction) {
    Settle();
    const int step = std::min(PageDistance(direction), RoomToScroll(direction));
    if (step <= 0) return;
    inner_->SetY(inner_->GetY() + (direction == Direction::Forward ? -step : step));

    const IntRect viewport = GetContentView()->GetBounds();
    for (CView* row : inner_->Children()) {
        CView* target = CView::NextFocusable(row);
        // The rows run from top to bottom, so once a target lies below the viewport no later one
        // can be in sight, and the focus stays where it was.
        if (!target || target->GetAbsY() >= viewport.bottom) return;
        if (target->GetAbsY() <= viewport.top) continue;
        MoveFocusTo(target);
        return;
    }
}

int CVerticalListContainer::SettledOffset() {
    Settle();
    return ScrollOffset();
}

void CVerticalListContainer::ScrollBackTo(int offset) {
    Settle();
    // The content may have become shorter since the offset was taken: an offset of 500 in content
    // now 600 high, with a viewport of 300, ends at 300.
    const int farthest = std::max(inner_->GetHeight() - GetContentView()->GetHeight(), 0);
    inner_->SetY(-std::clamp(offset, 0, farthest));
}

void CVerticalListContainer::RevealAtOnce(const CView* target) {
    Settle();
    const IntRect viewport = GetContentView()->GetBounds();
    const IntRect bounds = target->GetBounds();
    // Moves by just the part that is cut off, without the gap that Align adds: a target that ends
    // at 330 in a viewport that ends at 300 rises by 30.
    if (bounds.bottom > viewport.bottom) {
        inner_->SetY(inner_->GetY() + viewport.bottom - bounds.bottom);
    } else if (bounds.top < viewport.top) {
        inner_->SetY(inner_->GetY() + viewport.top - bounds.top);
    }
}

}  // namespace ovani
