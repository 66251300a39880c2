// How a view looks. A property either changes the view's content, which is then rendered again, or only the way in
// which the cached content is put on the screen.
#include "gui/core/application.h"
#include "gui/core/screen.h"
#include "gui/image/image_cache.h"
#include "gui/view/compositor.h"
#include "gui/view/view.h"

namespace ovani {

template <typename T>
void CView::ChangeContent(T& property, T value) {
    if (property == value) return;
    property = std::move(value);
    MarkDirty();
}

template <typename T>
void CView::ChangeComposition(T& property, T value) {
    if (property == value) return;
    Invalidate();
    property = value;
    Invalidate();
}

void CView::MarkDirty() {
    ++GetPageWork().viewsMarked;
    NotifyListeners(ViewChange::Redraw);
    dirty_ = true;
    childCacheValid_ = false;
    InvalidateChildCaches();
    GetGuiApplication().RequestFrame(FramePhase::Paint);
}

void CView::Invalidate() {
    ++GetPageWork().viewsMarked;
    InvalidateChildCaches();
    Compositor::InvalidateSubtree(*this);
}

void CView::InvalidateChildCaches() {
    for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) ancestor->childCacheValid_ = false;
}

void CView::DropCaches() {
    cacheSurface_.Reset();
    childCache_.Reset();
    cacheStale_ = true;
    childCacheValid_ = false;
    for (CView* child : Children()) child->DropCaches();
}

std::span<kit2d::Pixel> CView::GetCachePixels() {
    drawsContent_ = true;
    imageIsContent_ = cacheStale_ = false;
    childCacheValid_ = false;
    if (cacheSurface_.IsEmpty()) cacheSurface_ = kit2d::Bitmap(width_, height_);
    cacheSurface_.SetOpaque(opaque_);
    Invalidate();
    return cacheSurface_.Pixels();
}

void CView::SetVisible(bool visible) {
    const bool changed = visible_ != visible;
    ChangeComposition(visible_, visible);
    if (changed) NotifyListeners(ViewChange::Redraw);
    RunLayout();
    if (!parent_) return;
    parent_->Relayout();
    if (changed) parent_->AutoSize();
}

uint8_t CView::GetEffectiveAlpha() const {
    return Compositor::Fade(alpha_, parent_ ? parent_->GetEffectiveAlpha() : 255);
}

void CView::SetAlpha(uint8_t alpha) { ChangeComposition(alpha_, alpha); }
void CView::SetClipChildren(bool clip) { ChangeComposition(clipChildren_, clip); }
void CView::SetRotation(int degrees) { ChangeComposition(rotation_, degrees); }
void CView::SetPivotX(int x) { ChangeComposition(pivotX_, x); }
void CView::SetPivotY(int y) { ChangeComposition(pivotY_, y); }
void CView::SetOutset(int outset) { ChangeComposition(outset_, outset); }

void CView::SetCacheChildren(bool cache) {
    ChangeComposition(cacheChildren_, cache);
    childCacheValid_ = false;
    childCache_.Reset();
}

void CView::SetFrosted(bool frosted) {
    if (frosted_ == frosted) return;
    frosted_ = frosted;
    frostedViews_ += frosted ? 1 : -1;
    GetScreen().InvalidateAll();
}

void CView::SetColorMatrix(const kit2d::ColorMatrix* matrix) {
    colorMatrix_ = matrix ? std::make_unique<kit2d::ColorMatrix>(*matrix) : nullptr;
    MarkDirty();
}

void CView::SetDrawsContent(bool draws) { ChangeContent(drawsContent_, draws); }
void CView::SetOpaque(bool opaque) { ChangeContent(opaque_, opaque); }
void CView::SetScale(float scale) { ChangeContent(scale_, scale); }
void CView::SetBlurStyle(kit2d::BlurStyle style) { ChangeContent(blurStyle_, style); }

void CView::SetBackgroundColor(Color color) {
    SetDrawsContent(true);
    ChangeContent(backgroundColor_, color);
}

void CView::SetForegroundColor(Color color) {
    SetDrawsContent(true);
    ChangeContent(foregroundColor_, color);
}

void CView::SwitchContent(bool& property, bool on) {
    if (on) SetDrawsContent(true);
    ChangeContent(property, on);
}

void CView::SetGlow(bool on) { SwitchContent(glow_, on); }
void CView::SetBorder(bool on) { SwitchContent(border_, on); }
void CView::SetFill(bool on) { SwitchContent(fill_, on); }
void CView::SetShowImage(bool show) { SwitchContent(showImage_, show); }

void CView::SetImage(const ImageSource& source) { ChangeContent(image_, GetCachedImage(source)); }
void CView::SetImageByPath(std::u16string_view path) { ChangeContent(image_, GetCachedImageByPath(path)); }
void CView::SetImageById(const Guid& package, uint16_t id) { ChangeContent(image_, GetCachedImage(package, id)); }

void CView::SetImageFromPixels(std::span<const uint8_t> pixels, const Guid& key) {
    ChangeContent(image_, AddRawImage(pixels, width_, height_, key));
}

}  // namespace ovani
