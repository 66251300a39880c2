#include "gui/view/compositor.h"

#include <algorithm>
#include <optional>

#include "gui/core/screen.h"
#include "gui/view/gui_object.h"

namespace ovani {
namespace {

using kit2d::AlphaOf;
using kit2d::kOpaque;
using kit2d::Pixel;

bool Contains(const IntRect& outer, const IntRect& inner) { return outer.Intersected(inner) == inner; }

kit2d::Point PointAt(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

bool IsOneColor(std::span<const Pixel> pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [first = pixels.front()](Pixel pixel) { return pixel == first; });
}

bool HasNoTransparency(std::span<const Pixel> pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](Pixel pixel) { return AlphaOf(pixel) == kOpaque; });
}

constexpr int kBlurRadius = 10;

// Blurs `count` pixels that lie `stride` apart, with sums that slide along a copy of them.
void BlurLine(Pixel* pixels, int count, size_t stride, std::vector<Pixel>& copy) {
    constexpr uint32_t kWindow = 2 * kBlurRadius + 1;
    copy.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < copy.size(); ++i) copy[i] = pixels[i * stride];

    int red = 0, green = 0, blue = 0;
    const auto add = [&](int index, int sign) {
        const Pixel pixel = copy[static_cast<size_t>(std::clamp(index, 0, count - 1))];
        red += sign * kit2d::RedOf(pixel);
        green += sign * kit2d::GreenOf(pixel);
        blue += sign * kit2d::BlueOf(pixel);
    };
    const auto mean = [](int sum) { return static_cast<uint32_t>(sum) / kWindow; };
    for (int i = -kBlurRadius; i <= kBlurRadius; ++i) add(i, 1);
    for (int i = 0; i < count; ++i) {
        pixels[static_cast<size_t>(i) * stride] = kit2d::Argb(kOpaque, mean(red), mean(green), mean(blue));
        add(i + kBlurRadius + 1, 1);
        add(i - kBlurRadius, -1);
    }
}

}  // namespace

void BoxBlur(kit2d::Bitmap& bitmap) {
    std::vector<Pixel> line;
    const auto width = static_cast<size_t>(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) BlurLine(bitmap.Row(y), bitmap.Width(), 1, line);
    for (int x = 0; x < bitmap.Width(); ++x) BlurLine(bitmap.Row(0) + x, bitmap.Height(), width, line);
}

// Invalidation.

IntRect Compositor::WithRotation(const CView& view, const IntRect& area) {
    if (view.rotation_ == 0 || area.IsEmpty()) return area;
    const auto turn = kit2d::Matrix::Rotation(static_cast<float>(view.rotation_),
                                              PointAt(view.absX_ + view.pivotX_, view.absY_ + view.pivotY_));
    return area.Joined(kit2d::RoundOut(turn.Map(kit2d::ToRect(area))).Grown(1));
}

IntRect Compositor::SubtreeArea(const CView& view) {
    if (!view.visible_) return {};
    IntRect area = view.GetBounds().Grown(view.outset_);
    if (!view.clipChildren_) {
        for (const CView* child : view.Children()) area = area.Joined(SubtreeArea(*child));
    }
    return WithRotation(view, area);
}

void Compositor::InvalidateWithin(const CView& view, IntRect area) {
    for (const CView* ancestor = view.parent_; ancestor && !area.IsEmpty(); ancestor = ancestor->parent_) {
        area = WithRotation(*ancestor, area);
        if (ancestor->clipChildren_) area = area.Intersected(ancestor->GetBounds());
    }
    GetScreen().InvalidateArea(area);
}

void Compositor::InvalidateSubtree(const CView& view) {
    const CView* top = &view;
    while (top->visible_ && top->parent_) top = top->parent_;
    if (top != GetScreen().GetRootView() || !top->visible_) return;
    InvalidateWithin(view, SubtreeArea(view));
    if (HasFrostedView(view)) GetScreen().InvalidateAll();
}

// A view that is skipped here stays dirty. Whatever brings it back on the screen invalidates its area.
void Compositor::UpdateCache(CView& view) {
    if (view.IsOffScreen()) return;
    if (std::exchange(view.dirty_, false)) {
        const bool showedContent =
            view.imageIsContent_ || !view.cacheSurface_.IsEmpty() || view.flatColor_ != kit2d::kTransparent;
        view.cacheStale_ = true;
        if (view.drawsContent_ || showedContent) {
            InvalidateWithin(view, WithRotation(view, view.GetBounds().Grown(view.outset_)));
        }
    }
    for (CView* child : view.Children()) UpdateCache(*child);
}

bool Compositor::HasFrostedView(const CView& root) {
    if (CView::frostedViews_ == 0 || !root.visible_) return false;
    for (const CView* child : root.Children()) {
        if (HasFrostedView(*child)) return true;
    }
    return root.frosted_;
}

// Rendering.

void Compositor::Render(CView& view) {
    if (!view.dirty_ && !view.cacheStale_) return;
    const kit2d::Bitmap* image = view.showImage_ ? view.image_.get() : nullptr;
    const bool isPainted =
        view.colorMatrix_ || view.keepCacheContents_ || (view.owner_ && view.owner_->PaintsContent());
    // A page's backdrop, which would only be copied.
    view.imageIsContent_ = view.drawsContent_ && !isPainted && image && image->IsOpaque() && view.scale_ == 1 &&
                           image->Width() == view.width_ && image->Height() == view.height_;
    view.flatColor_ = kit2d::kTransparent;
    if (view.drawsContent_ && (isPainted || image) && !view.imageIsContent_) {
        RenderSurface(view);
    } else {
        view.cacheSurface_.Reset();
        if (view.drawsContent_) view.flatColor_ = view.backgroundColor_;
    }
    view.dirty_ = view.cacheStale_ = false;
}

const kit2d::Bitmap* Compositor::RenderedPicture(CView& view) {
    Render(view);
    if (view.imageIsContent_) return view.image_.get();
    return view.cacheSurface_.IsEmpty() ? nullptr : &view.cacheSurface_;
}

void Compositor::RenderSurface(CView& view) {
    kit2d::Bitmap& surface = view.cacheSurface_;
    const bool fresh = surface.IsEmpty();
    if (fresh && !surface.Allocate(view.width_, view.height_)) return;
    surface.SetOpaque(false);

    kit2d::Canvas canvas(surface);
    if (view.keepCacheContents_) {
        if (view.backgroundColor_ != kit2d::kTransparent) canvas.DrawPaint({.color = view.backgroundColor_});
    } else if (!fresh || view.backgroundColor_ != kit2d::kTransparent) {
        surface.Erase(view.backgroundColor_);
    }
    if (view.scale_ != 1) canvas.Scale(view.scale_, view.scale_);
    if (view.showImage_ && view.image_) canvas.DrawBitmapRect(*view.image_, kit2d::ToRect(surface.Bounds()));
    if (view.owner_) view.owner_->PaintContent(canvas);

    if (!view.keepCacheContents_ && !view.colorMatrix_ && !view.opaque_ && IsOneColor(surface.Pixels())) {
        view.flatColor_ = kit2d::Unpremultiply(surface.At(0, 0));
        surface.Reset();
    } else {
        surface.SetOpaque(view.opaque_ || HasNoTransparency(surface.Pixels()));
    }
}

void Compositor::RebuildChildCache(CView& view) {
    if (!view.childCache_.Allocate(view.width_, view.height_)) return;
    Compositor(view.childCache_, view.GetBounds()).PaintWithChildren(view, {.area = view.GetBounds()});
    view.childCache_.SetOpaque(IsOpaque(view));
    view.childCacheValid_ = true;
}

bool Compositor::IsOpaque(CView& view) {
    if (view.colorMatrix_) return false;
    const kit2d::Bitmap* picture = RenderedPicture(view);
    return picture ? picture->IsOpaque() : AlphaOf(view.flatColor_) == kOpaque;
}

// Composition.

Compositor::Compositor(kit2d::Bitmap& target, const IntRect& bounds) : canvas_(target), bounds_(bounds) {
    canvas_.Translate(static_cast<float>(-bounds.left), static_cast<float>(-bounds.top));
}

void Compositor::Compose(CView& root, kit2d::Bitmap& target, const IntRect& area) {
    Compositor compositor(target, target.Bounds());
    compositor.canvas_.ClipRect(kit2d::ToRect(area));

    CView* cover = compositor.FindCover(root, area);
    if (!cover) compositor.canvas_.DrawPaint({.color = kit2d::kBlack});
    CView* view = cover ? cover : &root;
    compositor.Paint(*view, {.area = area});
    // What lies above the cover. Its ancestors neither fade, turn nor clip anything inside the area.
    for (; view->parent_; view = view->parent_) {
        for (CView* above = view->nextSibling_; above; above = above->nextSibling_) {
            compositor.Paint(*above, {.area = area});
        }
    }
}

CView* Compositor::FindCover(CView& view, const IntRect& area) const {
    if (!view.visible_ || view.alpha_ != kOpaque || view.rotation_ != 0) return nullptr;
    const IntRect bounds = view.GetBounds();
    const bool covers = Contains(bounds, area);
    if (!bounds.Overlaps(bounds_) || (view.clipChildren_ && !covers)) return nullptr;
    if (!view.cacheChildren_) {
        for (CView* child = view.lastChild_; child; child = child->prevSibling_) {
            if (CView* cover = FindCover(*child, area)) return cover;
        }
    }
    return covers && IsOpaque(view) ? &view : nullptr;
}

void Compositor::Paint(CView& view, Scope scope) {
    const IntRect bounds = view.GetBounds();
    if (!view.visible_ || !bounds.Overlaps(bounds_)) return;
    if (view.frosted_) BoxBlur(canvas_.Target());

    if (view.clipChildren_ && !scope.turned) {
        scope.area = scope.area.Intersected(bounds);
        if (scope.area.IsEmpty()) return;
    }
    std::optional<kit2d::SavedCanvas> saved;
    if (view.clipChildren_ || view.rotation_ != 0) saved.emplace(canvas_);
    if (view.clipChildren_) canvas_.ClipRect(kit2d::ToRect(bounds));
    if (view.rotation_ != 0) {
        canvas_.Rotate(static_cast<float>(view.rotation_),
                       PointAt(view.absX_ + view.pivotX_, view.absY_ + view.pivotY_));
        scope.turned = true;
    }
    scope.alpha = Fade(view.alpha_, scope.alpha);

    if (!view.cacheChildren_) return PaintWithChildren(view, scope);
    if (!view.childCacheValid_) RebuildChildCache(view);
    canvas_.DrawBitmap(view.childCache_, PointAt(view.absX_, view.absY_), {.color = kit2d::WithAlpha(0, scope.alpha)});
}

void Compositor::PaintWithChildren(CView& view, const Scope& scope) {
    if (scope.turned || view.GetBounds().Overlaps(scope.area)) PaintContent(view, scope.alpha);
    for (CView* child : view.Children()) Paint(*child, scope);
}

void Compositor::PaintContent(CView& view, uint8_t alpha) {
    if (const kit2d::Bitmap* picture = RenderedPicture(view)) {
        kit2d::Paint paint{.color = kit2d::WithAlpha(0, alpha)};
        if (view.colorMatrix_) paint.colorMatrix = *view.colorMatrix_;
        canvas_.DrawBitmap(*picture, PointAt(view.absX_, view.absY_), paint);
    } else if (const uint8_t faded = Fade(AlphaOf(view.flatColor_), alpha); faded != 0) {
        canvas_.DrawRect(kit2d::ToRect(view.GetBounds()), {.color = kit2d::WithAlpha(view.flatColor_, faded)});
    }
}

}  // namespace ovani
