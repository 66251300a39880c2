/*
 * Shows a window onto a content view that may be larger, with a thumb that marks the vertical
 * position. The scroller is created without a view and gets one in SetContent. From then on a
 * listener on the content answers changes of its y or size by renewing the drag bounds and placing
 * the thumb again. A press decides whether the drag counts as one of the thumb.
 */
#include "gui/containers/scroll_view.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/updatable.h"

namespace ovani {
namespace {

constexpr int kThumbWidth = 3;
// Measured to the thumb's left side, so a thumb 3 wide leaves 7 free on its right.
constexpr int kThumbFromRightEdge = 10;
constexpr int kShortestThumb = 10;

}  // namespace

CScrollView::CScrollView(CView* parent, AxisMode axes)
    : CGuiObject(parent),
      vertical_(axes != AxisMode::Horizontal),
      scroller_(nullptr, axes),
      thumb_(CView::Create(GetView())) {
    GetView()->SetClipChildren(true);
    GetView()->SetPointerEnabled(true);
    thumb_->SetVisible(false);
    thumb_->SetWidth(kThumbWidth);
    thumb_->SetBackgroundColor(kit2d::kWhite);
}

void CScrollView::SetContent(CView* content) {
    content_ = content;
    scroller_.SetView(content);
    // The content would otherwise cover the thumb.
    thumb_->BringToFront();
    // X is not watched, since neither the bounds nor the thumb depend on it.
    content->AddListener(MakeUpdatable([this] { FollowContent(); }),
                         ViewChange::Y | ViewChange::Width | ViewChange::Height);
    FollowContent();
}

void CScrollView::FollowContent() {
    if (!content_) return;
    // A window 100 high over content 400 high lets y run from -300 to 0.
    const DragBounds range{.x = {GetView()->GetWidth() - content_->GetWidth(), 0},
                           .y = {GetView()->GetHeight() - content_->GetHeight(), 0}};
    scroller_.SetBounds(range);
    if (!vertical_) return;
    // Content that shrank must not leave the view scrolled past its end.
    if (content_->GetHeight() < std::exchange(contentHeight_, content_->GetHeight())) {
        // SetY can call this method again through the listener. The new height is stored by then,
        // so the inner call sees no shrinking and does not clamp again.
        content_->SetY(range.y.Clamp(content_->GetY()));
    }
    PlaceThumb();
}

void CScrollView::PlaceThumb() {
    const int height = GetView()->GetHeight();
    const int total = content_->GetHeight();
    // Also guards the divisions below: when it holds, total is above 0.
    const bool scrolls = height > 0 && height < total;
    thumb_->SetVisible(scrolls);
    if (!scrolls) return;
    // Height 100 and total 400 give 100 - 300 * 100 / 400 = 25.
    const int length = std::max(height - (total - height) * height / total, kShortestThumb);
    // A total of 2000 gives a length of 5, raised to 10. At the end of the content the top would
    // be 95, and the limit of 90 keeps the longer thumb inside the window.
    const int top = std::min(-content_->GetY() * height / total, height - length);
    thumb_->SetPosition(GetView()->GetWidth() - kThumbFromRightEdge, std::max(top, 0));
    thumb_->SetHeight(length);
}

// A press that a row passed up is relative to that row, so the thumb is tested with the pointer's own position.
void CScrollView::OnPress(const PointerEvent&) {
    const IntRect thumb = thumb_->GetBounds();
    const int x = GetGuiApplication().PointerX();
    const int y = GetGuiApplication().PointerY();
    // A hidden thumb keeps its last bounds, so visibility is tested as well. The mode is set
    // before Press, which starts the drag.
    scroller_.SetScrollBarMode(thumb_->GetVisible() && x >= thumb.left && x <= thumb.right && y >= thumb.top &&
                               y <= thumb.bottom);
    scroller_.Press();
}

void CScrollView::OnRelease(const PointerEvent& event) {
    scroller_.Release();
    CGuiObject::OnRelease(event);
}

void CScrollView::OnEvent(GuiEventCode code) {
    switch (code) {
        case GuiEventCode::CollapseAll:
        case GuiEventCode::ExpandAll:
        case GuiEventCode::HoverEntered:
        case GuiEventCode::HoverLeft:
        case GuiEventCode::PopupClosed:
            // These five codes stop here; the rest, arrow keys included, go on to the container
            // above.
            return;
        default:
            return GetView()->PostEventUp(code);
    }
}

}  // namespace ovani
