#include "gui/controls/control_core.h"

#include "kit2d/canvas.h"

namespace ovani {
namespace {

constexpr int kDefaultPad = 30;
constexpr int kGlowClearance = 2;  // the glow fades out this far inside the view's edge

}  // namespace

CControlCore::CControlCore(CView* parent) : CGuiObject(parent), contentView_(CView::Create(GetView())) {
    contentView_->SetClipChildren(true);
    SetPadding(kDefaultPad, kDefaultPad);
}

void CControlCore::SetPadding(int x, int y) {
    padX_ = x;
    padY_ = y;
    // A main view that follows the content view must keep the padding on the far sides too.
    GetView()->SetAutoWidthExtra(x);
    GetView()->SetAutoHeightExtra(y);
    contentView_->SetMarginX(x);
    contentView_->SetMarginY(y);
    contentView_->SetPosition(x, y);
}

FrameStyle& CControlCore::Frame() {
    GetView()->MarkDirty();
    return frame_;
}

void CControlCore::ShowFrame(bool fill, bool border, bool glow) {
    GetView()->SetFill(fill);
    GetView()->SetBorder(border);
    GetView()->SetGlow(glow);
}

bool CControlCore::ShowsFrame() const { return GetView()->GetFill() || GetView()->GetBorder() || GetView()->GetGlow(); }

void CControlCore::PaintContent(kit2d::Canvas& canvas) {
    const CView& view = *GetView();
    const kit2d::Rect rect = kit2d::ToRect(IntRect{0, 0, view.GetWidth(), view.GetHeight()}.Grown(-frame_.inset));
    if (rect.IsEmpty()) return;
    const auto draw = [&](kit2d::Paint paint) {
        paint.antiAlias = true;
        const auto radius = static_cast<float>(frame_.cornerRadius);
        if (radius > 0) {
            canvas.DrawRoundRect(rect, radius, radius, paint);
        } else {
            canvas.DrawRect(rect, paint);
        }
    };

    const auto glowRadius = static_cast<float>(frame_.inset - kGlowClearance);
    if (view.GetGlow()) draw({.color = frame_.glow, .blur = {glowRadius, kit2d::BlurStyle::Outer}});
    if (view.GetBorder()) draw({.color = frame_.border, .style = kit2d::PaintStyle::Stroke, .strokeWidth = 1});
    if (view.GetFill()) draw({.color = frame_.fill});
}

void CControlCore::OnPress(const PointerEvent& event) {
    switch (dragRole_) {
        case DragRole::None:
            return CGuiObject::OnPress(event);
        case DragRole::Move:
            GetView()->BringToFront();
            return dragMove_.Press();
        case DragRole::Resize:
            return dragResize_.Press();
        case DragRole::Flick:
            return flick_.Press();
    }
}

void CControlCore::OnRelease(const PointerEvent& event) {
    // All three, since the role may have changed during the drag. An idle behaviour ignores it.
    dragMove_.Release();
    dragResize_.Release();
    flick_.Release();
    // The container of a dragged child wants to know where it was dropped.
    if (dragRole_ == DragRole::None || dragRole_ == DragRole::Move) CGuiObject::OnRelease(event);
}

void CControlCore::OnWidthChanged() { contentView_->SetWidth(GetView()->GetWidth() - 2 * padX_); }

void CControlCore::OnHeightChanged() { contentView_->SetHeight(GetView()->GetHeight() - 2 * padY_); }

}  // namespace ovani
