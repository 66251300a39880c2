/*
 * Stacks a title and child rows, and answers the pointer and the keys by expanding, collapsing,
 * activating or moving the focus to another header. SetExpanded shows and hides the present rows
 * directly, while the layout reads the same flag through a pointer and hides rows that turn up
 * later in a collapsed section. Neighbor puts the nested headers into one reading order, and
 * TurnPage walks along it. Changes of state, focus and hover end in RefreshAppearance, which works
 * out the colours and icons anew from the flags.
 */
#include "gui/containers/tree_node.h"

#include <algorithm>
#include <cstdlib>

#include "gui/containers/vertical_list.h"
#include "gui/core/focus_chain.h"
#include "gui/core/scale.h"
#include "gui/core/updatable.h"
#include "gui/layout/flow_layout.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

constexpr int kHeaderHeight = 23;
constexpr int kTitleFontSize = 20;
constexpr int kIndent = 20;  // the room for the expand icon, by which each level moves right
constexpr int kHoverIconInset = 5;
constexpr Color kFocusedHeader = 0x55FFFFFF;
constexpr Color kHoveredHeader = 0x33FFFFFF;

// Relative to the header's top right corner: where a click activates, and where the hover icon lights up.
constexpr IntRect kActivateZone{-22, 1, 1, 24};
constexpr IntRect kHotZone{-14, 7, -4, 22};

// The zones count from the header's right edge, so the width is taken off first: in a header 300
// wide, a pointer at x 290, y 10 becomes -10, 10 and lies in both zones.
bool InZone(const IntRect& zone, int width, const PointerEvent& event) {
    return zone.Overlaps(IntRect::FromSize(event.x - width, event.y, 1, 1));
}

// At its own size, and centred in the header's height.
void ShowIcon(CView* view, const ImageSource& image) {
    view->SetImage(image);
    view->SetShowImage(true);
    const kit2d::Bitmap* bitmap = view->GetImage();
    // Without a bitmap the view shrinks to nothing, so no size of an earlier icon is left behind.
    view->SetSize(bitmap ? bitmap->Width() : 0, bitmap ? bitmap->Height() : 0);
    view->SetY(kHeaderHeight / 2 - view->GetHeight() / 2);
}

// The three flags change together: a hidden row must neither take the pointer nor keep its place
// in the parent's layout.
void ShowRow(CView* view, bool shown) {
    view->SetPointerEnabled(shown);
    view->SetExcludeFromParentLayout(!shown);
    view->SetVisible(shown);
}

}  // namespace

// Stacks the title and the visible children, indented.
class CTreeNodeLayout final : public CLayout {
public:
    // Once the node is built, the rows of a collapsed section stay hidden, also those that are added or shown later:
    // they wait, as nested sections do, for the section to expand.
    void FollowExpansion(const bool* expanded, const CView* title) {
        // Keeps the address and not the value, so each pass sees the present state without being
        // told of a change. Both pointers have to stay valid for as long as the layout may run.
        expanded_ = expanded;
        title_ = title;
    }

    void SetSpacing(const FlowSpacing& spacing) { spacing_ = spacing; }
    int GetContentHeight() const { return contentHeight_; }

    // A section may hold the questions of a whole page.
    bool WaitsForBatch() const override { return true; }

    void Layout(CView&) override {
        // Until FollowExpansion has been called the pointer is null and nothing is hidden. The
        // title is spared, since it has to stay in sight in a collapsed section.
        if (expanded_ && !*expanded_) {
            for (CView* child : children_) {
                if (child != title_ && child->GetVisible()) ShowRow(child, false);
            }
        }
        int y = spacing_.topMargin;
        int bottom = y;
        GetPageWork().childrenPlaced += children_.size();
        for (CView* child : children_) {
            if (!child->GetVisible()) continue;
            child->SetPosition(spacing_.leftMargin + kIndent, y);
            bottom = y + child->GetHeight();
            y = bottom + spacing_.verticalGap;
        }
        // The top margin is used again below the last row. With a margin of 4, a gap of 2 and two
        // rows 20 high, the rows start at 4 and 26, the last ends at 46 and the height is 50. If
        // nothing is visible, `bottom` has not moved and the height is 0 instead of two margins.
        contentHeight_ = bottom == spacing_.topMargin ? 0 : bottom + spacing_.topMargin;
    }

private:
    const bool* expanded_ = nullptr;
    const CView* title_ = nullptr;
    FlowSpacing spacing_;
    int contentHeight_ = 0;
};

CTreeNodeContainer::CTreeNodeContainer(CView* parent)
    : CGroupContainer(parent),
      header_(CView::Create(GetContentView())),
      stateIcon_(CView::Create(header_)),
      hoverIcon_(CView::Create(header_)),
      title_(CreateWidget<CTextBox>(inner_, TextStyle{.fontSize = ScaleY(kTitleFontSize)})),
      layout_(inner_->SetLayout<CTreeNodeLayout>()) {
    SetClassId(kClassId);
    // The focus and hover colours fill the header, so it has to lie behind the title, which
    // belongs to the inner view.
    header_->SendToBack();
    header_->SetHeight(kHeaderHeight);
    hoverIcon_->SetMarginX(kHoverIconInset);
    hoverIcon_->SetAlignX(Alignment::End);
    title_->GetView()->SetForegroundColor(kit2d::kWhite);
    title_->GetView()->SetAutoWidth(true);
    title_->GetView()->SetHeight(kHeaderHeight);
    layout_->FollowExpansion(&expanded_, title_->GetView());
}

int CTreeNodeContainer::ContentHeight() const {
    // The layout waits for a batch, so its height may be out of date until the pending pass has
    // run.
    inner_->FinishBatchedLayout();
    return layout_->GetContentHeight();
}

void CTreeNodeContainer::ApplyAttributes(Attributes attributes) {
    CGroupContainer::ApplyAttributes(attributes);
    CView* title = title_->GetView();
    if (const auto alignment = attributes.Find<Alignment>(Attribute::TextAlign)) title->SetAlignX(*alignment);
    if (const auto alignment = attributes.Find<Alignment>(Attribute::TextAlignY)) title->SetAlignY(*alignment);
    if (const auto autoSize = attributes.Find<bool>(Attribute::AutoSize)) title->SetAutoSize(*autoSize);
    if (const auto x = attributes.Find(Attribute::TextX)) title->SetX(*x);
    attributes.Read(Attribute::Collapsible, collapsible_);
    attributes.Read(Attribute::ExpandedIcon, expandedImage_);
    attributes.Read(Attribute::CollapsedIcon, collapsedImage_);
    attributes.Read(Attribute::HeaderHoverIcon, hoverImage_);
    attributes.Read(Attribute::HeaderHotIcon, hotImage_);
    ApplyFont(*title_);

    // The spacing must be set before the node is fitted to its content, because the content height
    // includes it.
    layout_->SetSpacing(GetStyle().layout.ScaledSpacing());
    LayOutAndFit();
    RefreshAppearance();
}

void CTreeNodeContainer::SetValue(GuiValue value) {
    CGroupContainer::SetValue(std::move(value));
    if (const auto text = SetupValueToText(GetValue(), GetValueType())) title_->SetText(*text);
}

void CTreeNodeContainer::SetState(ControlState state) {
    CGroupContainer::SetState(state);
    if (expanded_) SetExpanded(false);
    const CTreeNodeContainer* section = FindAncestor<CTreeNodeContainer>(GetView());
    // A nested section depends on the one around it: even when enabled it is shown only while that
    // one is expanded. An outermost section needs only to be enabled.
    ShowRow(GetView(), IsEnabled() && (!section || section->expanded_));
    RefreshAppearance();
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
    expanded_ = expanded;
    for (CView* child : inner_->Children()) {
        const CControl* control = child->GetOwner() ? child->GetOwner()->AsControl() : nullptr;
        // A nested section is withheld when it is not enabled, any other control only when its
        // state is Hidden, so a merely disabled control still appears. Withheld rows are skipped
        // in both directions; otherwise expanding the section would bring them into sight.
        const bool withheld =
            control &&
            (OwnerAs<CTreeNodeContainer>(child) ? !control->IsEnabled() : control->GetState() == ControlState::Hidden);
        if (child != title_->GetView() && !withheld) ShowRow(child, expanded);
    }
    RefreshAppearance();
}

void CTreeNodeContainer::RefreshAppearance() {
    header_->SetBackgroundColor(IsFocused() ? kFocusedHeader : IsHovered() ? kHoveredHeader : kit2d::kTransparent);
    ShowIcon(stateIcon_, !collapsible_ ? ImageSource{} : expanded_ ? expandedImage_ : collapsedImage_);
    // The hover icon needs both of its images; with only one of them nothing is shown, in or out
    // of the hot zone.
    const bool showsHoverIcon = IsHovered() && hoverImage_ && hotImage_;
    ShowIcon(hoverIcon_, !showsHoverIcon ? ImageSource{} : inHotZone_ ? hotImage_ : hoverImage_);
}

void CTreeNodeContainer::OnWidthChanged() {
    const CView* parent = GetView()->GetParent();
    if (!parent) return;
    // Each level is narrower by the indent that the layout adds on its left, so the right edges
    // stay in line: in a parent 300 wide this node gets 280, and a section inside it 260.
    for (CView* view : {GetContentView(), header_, inner_}) view->SetWidth(parent->GetWidth() - kIndent);
}

void CTreeNodeContainer::Activate() { Notify({.event = ControlEvent::Activate, .value = 0}); }

// The pointer.

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
    // A click that a child passed up is relative to that child.
    if (event.hit && event.hit != GetView()) return;
    // The room of the expand icon is tested first, so a click there never activates, even if the
    // section cannot collapse.
    if (event.x <= kIndent) {
        if (collapsible_) SetExpanded(!expanded_);
    } else if (InZone(kActivateZone, header_->GetWidth(), event)) {
        Activate();
    }
}

void CTreeNodeContainer::OnPointerMove(const PointerEvent& event) {
    if (!IsEnabled()) return;
    inHotZone_ = InZone(kHotZone, header_->GetWidth(), event);
    CGroupContainer::OnPointerMove(event);
    RefreshAppearance();
}

void CTreeNodeContainer::OnPointerLeave(const PointerEvent& event) {
    if (!IsEnabled()) return;
    inHotZone_ = false;
    CGroupContainer::OnPointerLeave(event);
    RefreshAppearance();
}

// The keys.

void CTreeNodeContainer::OnFocusGained() {
    CGroupContainer::OnFocusGained();
    // Only the header is revealed, because an expanded section may be higher than the viewport.
    if (auto* list = FindAncestor<CVerticalListContainer>(GetView())) list->RevealAtOnce(header_);
    RefreshAppearance();
}

void CTreeNodeContainer::OnFocusLost() {
    CGroupContainer::OnFocusLost();
    RefreshAppearance();
}

bool CTreeNodeContainer::OnAction(EngineAction action) {
    switch (action) {
        case EngineAction::Left:
        case EngineAction::Right:
            // A section that cannot collapse leaves these keys to the base class. For the others
            // the key counts as used even if the section is already in the wanted state.
            if (!collapsible_) return CGroupContainer::OnAction(action);
            SetExpanded(action == EngineAction::Right);
            return true;
        case EngineAction::Up:
        case EngineAction::Down:
            MoveFocusTo(Neighbor(action == EngineAction::Up ? Direction::Backward : Direction::Forward));
            return true;
        case EngineAction::PageUp:
        case EngineAction::PageDown:
            TurnPage(action == EngineAction::PageUp ? Direction::Backward : Direction::Forward);
            return true;
        case EngineAction::Tab:
            return CGroupContainer::OnAction(action);
        case EngineAction::Enter:
            if (IsEnabled()) Activate();
            return true;
        default:
            return false;
    }
}

// Gives null for a view that is no section, for a disabled section and for one with no height, so
// the searches below pass over all three.
CTreeNodeContainer* CTreeNodeContainer::Reachable(const CView* view) {
    auto* node = OwnerAs<CTreeNodeContainer>(view);
    return node && node->IsEnabled() && view->GetHeight() != 0 ? node : nullptr;
}

// The first header at `view` or among its later siblings.
CTreeNodeContainer* CTreeNodeContainer::FirstNodeFrom(const CView* view) {
    while (view && !Reachable(view)) view = view->GetNextSibling();
    return OwnerAs<CTreeNodeContainer>(view);
}

// The lowest header in `view` or its earlier siblings.
CTreeNodeContainer* CTreeNodeContainer::LastNodeFrom(const CView* view) {
    while (view && !Reachable(view)) view = view->GetPrevSibling();
    auto* node = OwnerAs<CTreeNodeContainer>(view);
    // Descends through open sections only. If the node found is open and its last child C is open
    // with a last child D, the result is D; with C collapsed it is C.
    CTreeNodeContainer* inside = node && node->IsOpen() ? LastNodeFrom(node->inner_->GetLastChild()) : nullptr;
    return inside ? inside : node;
}

// Take an open section A with children B and C, followed by E. Backward from E leads to C, and
// from B, which has no earlier sibling, up to A. Forward from A leads to B, and from C to E.
CView* CTreeNodeContainer::Neighbor(Direction direction) const {
    const CTreeNodeContainer* found = nullptr;
    if (direction == Direction::Backward) {
        found = LastNodeFrom(GetView()->GetPrevSibling());
        if (!found) found = FindAncestor<CTreeNodeContainer>(GetView());
    } else {
        if (IsOpen()) found = FirstNodeFrom(inner_->GetFirstChild());
        // Starts with the node's own later siblings and climbs a level each time none is found, so
        // the last child of a nested section leads on to what follows its parent.
        for (const auto* node = this; node && !found; node = FindAncestor<CTreeNodeContainer>(node->GetView())) {
            found = FirstNodeFrom(node->GetView()->GetNextSibling());
        }
    }
    return found ? found->GetView() : nullptr;
}

// Walks from header to header until the list has scrolled by a page, or as far as it can.
void CTreeNodeContainer::TurnPage(Direction direction) {
    auto* list = FindAncestor<CVerticalListContainer>(GetView());
    if (!list) return;
    const CView* content = list->GetContentContainer();
    const int startY = content->GetY();
    // Limited to the room that is left, so at the end of the list the distance is 0 and the loop
    // does not take a single step.
    const int distance = std::min(list->RoomToScroll(direction), list->GetContentView()->GetHeight());

    // The content's movement is measured, not the number of headers, so headers that are already
    // in sight are passed until the list has scrolled far enough. Past the last header `at`
    // becomes null, which ends the walk.
    for (WeakView at = GetView(); at && std::abs(content->GetY() - startY) < distance;) {
        at = OwnerAs<CTreeNodeContainer>(at)->Neighbor(direction);
        MoveFocusTo(at);
        // The pending updates have to run here, since the next round compares the content's
        // position.
        ProcessUpdateList();
        // If the focus did not go where it was sent, the walk stops instead of going on from a
        // header that does not have it.
        if (GetFocusChain().GetFocusedView() != at) return;
    }
}

bool CTreeNodeContainer::IsFirstRowOfList() const {
    auto* list = FindAncestor<CVerticalListContainer>(GetView());
    const CView* first = list ? list->GetContentContainer()->GetFirstChild() : nullptr;
    while (first && !first->GetVisible()) first = first->GetNextSibling();
    // False for nested sections, whose views are not direct children of the list's content, and
    // for a node outside any list, where `first` is null.
    return first == GetView();
}

void CTreeNodeContainer::OnEvent(GuiEventCode code) {
    switch (code) {
        case GuiEventCode::ChildResized:
            return ReportResize();
        case GuiEventCode::MoveUp:
        case GuiEventCode::MoveDown:
            OnAction(code == GuiEventCode::MoveUp ? EngineAction::Up : EngineAction::Down);
            return;
        case GuiEventCode::ScrollIntoView:
        case GuiEventCode::Tab:
            return GetView()->PostEventUp(code);
        case GuiEventCode::CollapseAll:
        case GuiEventCode::ExpandAll:
            // Only the first visible row makes itself current, so that several sections answering
            // the same event do not compete for the scroll position.
            if (IsFirstRowOfList()) BecomeCurrentRow();
            return SetExpanded(code == GuiEventCode::ExpandAll);
        case GuiEventCode::FocusGained:
            return AdoptFocusedChild();
        default:
            return;
    }
}

// The list scrolls to this node and remembers it, but only a node that really has the focus goes on showing it.
void CTreeNodeContainer::BecomeCurrentRow() {
    OnFocusGained();
    SetFocused(GetFocusChain().GetFocusedView() == GetView());
}

}  // namespace ovani
