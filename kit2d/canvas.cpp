#include "kit2d/canvas.h"

#include <algorithm>

#include "kit2d/path.h"
#include "kit2d/raster/blitter.h"
#include "kit2d/raster/mask.h"
#include "kit2d/raster/outline.h"
#include "kit2d/raster/pixel_rows.h"
#include "kit2d/text/glyph_cache.h"

namespace ovani::kit2d {
namespace {

constexpr int kMaxBlurRadius = 128;

// The transform that lays `from` over `to`.
Matrix Fit(const Rect& from, const Rect& to) {
    return Matrix::Translation(to.left, to.top) *
           Matrix::Scaling(to.Width() / from.Width(), to.Height() / from.Height()) *
           Matrix::Translation(-from.left, -from.top);
}

}  // namespace

Canvas::Canvas(Bitmap& target) : target_(target), state_{.matrix = {}, .clip = target.Bounds(), .clipMask = {}} {}

void Canvas::Save() { saved_.push_back(state_); }

void Canvas::Restore() {
    if (saved_.empty()) return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void Canvas::Translate(float dx, float dy) { state_.matrix = state_.matrix * Matrix::Translation(dx, dy); }
void Canvas::Scale(float x, float y) { state_.matrix = state_.matrix * Matrix::Scaling(x, y); }
void Canvas::Rotate(float degrees, Point pivot) { state_.matrix = state_.matrix * Matrix::Rotation(degrees, pivot); }

void Canvas::ClipRect(const Rect& rect) {
    if (rect.IsEmpty()) {
        state_.clip = {};
    } else if (state_.matrix.IsAxisAligned()) {
        state_.clip = state_.clip.Intersected(Round(state_.matrix.Map(rect)));
    } else {
        ClipPath(Path::Rectangle(rect));
    }
}

void Canvas::ClipPath(const Path& path) {
    const Outline outline = Outline::OfFill(path, state_.matrix);
    state_.clip = state_.clip.Intersected(outline.Bounds());
    auto mask = std::make_shared<Mask>(outline.ToMask(state_.clip, Edges::Smooth));
    if (state_.clipMask) mask->Intersect(*state_.clipMask);
    state_.clipMask = std::move(mask);
}

void Canvas::DrawPaint(const Paint& paint) { MakeBlitter(paint).FillRect(state_.clip); }

void Canvas::DrawRect(const Rect& rect, const Paint& paint) {
    if (rect.Width() < 0 || rect.Height() < 0) return;
    if (paint.style == PaintStyle::Fill && state_.matrix.IsAxisAligned() && BlurRadius(paint) == 0) {
        const Rect mapped = state_.matrix.Map(rect);
        const IntRect pixels = Round(mapped);
        if (!paint.antiAlias || ToRect(pixels) == mapped) return MakeBlitter(paint).FillRect(pixels);
    }
    DrawPath(Path::Rectangle(rect), paint);
}

void Canvas::DrawRoundRect(const Rect& rect, float radiusX, float radiusY, const Paint& paint) {
    if (rect.Width() < 0 || rect.Height() < 0) return;
    DrawPath(Path::RoundRectangle(rect, radiusX, radiusY), paint);
}

void Canvas::DrawPath(const Path& path, const Paint& paint) {
    if (paint.style == PaintStyle::Stroke) return StrokePath(path, paint);
    FillOutline(Outline::OfFill(path, state_.matrix), paint.antiAlias, paint);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
    const Point ends[] = {from, to};
    DrawPolyline(ends, paint);
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
    StrokePath(Path::Polyline(points), paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point topLeft, const Paint& paint) {
    DrawBitmapRect(bitmap, ToRect(bitmap.Bounds()).Translated(topLeft.x, topLeft.y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect& destination, const Paint& paint) {
    DrawBitmapRect(bitmap, bitmap.Bounds(), destination, paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination, const Paint& paint) {
    const IntRect present = source.Intersected(bitmap.Bounds());
    if (present.IsEmpty() || destination.IsEmpty() || AlphaOf(paint.color) == 0) return;

    Matrix placement = state_.matrix * Fit(ToRect(source), destination);
    if (placement.IsTranslation()) {
        const int dx = Round(placement.dx);
        const int dy = Round(placement.dy);
        if (!state_.clipMask && !paint.colorMatrix) {
            return CopyBitmap(bitmap, present, present.Translated(dx, dy), AlphaOf(paint.color));
        }
        placement = Matrix::Translation(static_cast<float>(dx), static_cast<float>(dy));
    }

    const std::optional<Matrix> inverse = placement.Inverse();
    if (!inverse) return;
    const BitmapShader shader(bitmap, present, *inverse);
    Blitter blitter = MakeBlitter(paint);
    blitter.UseShader(shader);
    if (placement.IsAxisAligned()) {
        blitter.FillRect(Round(placement.Map(ToRect(present))));
    } else {
        Outline::OfFill(Path::Rectangle(ToRect(present)), placement).Rasterize(state_.clip, Edges::Smooth, blitter);
    }
}

void Canvas::DrawText(std::u16string_view text, Point origin, const Paint& paint) {
    if (state_.clip.IsEmpty()) return;
    if (state_.matrix.IsTranslation()) {
        DrawCachedGlyphs(text, state_.matrix.Map(origin), paint);
    } else {
        DrawGlyphOutlines(text, origin, paint);
    }
}

Blitter Canvas::MakeBlitter(const Paint& paint) {
    return Blitter(target_, state_.clip, state_.clipMask.get(), paint, state_.matrix);
}

int Canvas::BlurRadius(const Paint& paint) const {
    if (!(paint.blur.radius > 0)) return 0;
    return std::clamp(Round(paint.blur.radius * state_.matrix.MeanScale()), 1, kMaxBlurRadius);
}

void Canvas::FillOutline(const Outline& outline, bool antiAlias, const Paint& paint) {
    const Edges edges = antiAlias ? Edges::Smooth : Edges::Hard;
    if (const int radius = BlurRadius(paint); radius > 0) {
        // What lies just outside the clip still shines into it.
        Mask shape = outline.ToMask(outline.Bounds().Grown(radius).Intersected(state_.clip.Grown(radius)), edges);
        FillBlurred(shape, paint);
    } else {
        Blitter blitter = MakeBlitter(paint);
        outline.Rasterize(state_.clip, edges, blitter);
    }
}

void Canvas::FillBlurred(Mask& shape, const Paint& paint) {
    shape.ApplyBlur(BlurRadius(paint), paint.blur.style);
    MakeBlitter(paint).FillMask(shape);
}

void Canvas::StrokePath(const Path& path, const Paint& paint) {
    const float width = paint.strokeWidth > 0 ? paint.strokeWidth * state_.matrix.MeanScale() : 1;
    FillOutline(Outline::OfStroke(path, state_.matrix, width, paint.miterLimit), paint.antiAlias, paint);
}

void Canvas::CopyBitmap(const Bitmap& bitmap, const IntRect& source, const IntRect& destination, uint8_t alpha) {
    const IntRect visible = destination.Intersected(state_.clip);
    const auto blendRow = bitmap.IsOpaque() ? BlendOpaque : BlendPixels;
    const int sourceX = source.left + visible.left - destination.left;
    for (int y = visible.top; y < visible.bottom; ++y) {
        blendRow(target_.Row(y) + visible.left, bitmap.Row(source.top + y - destination.top) + sourceX, alpha,
                 visible.Width());
    }
}

void Canvas::DrawCachedGlyphs(std::u16string_view text, Point origin, const Paint& paint) {
    Strike& strike = FindStrike(paint.font);
    const int left = Round(origin.x);
    const int baseline = Round(origin.y);
    const int radius = BlurRadius(paint);
    if (radius == 0) {
        Blitter blitter = MakeBlitter(paint);
        strike.Walk(text, [&](Glyph& glyph, int x) { blitter.FillMask(strike.Image(glyph), left + x, baseline); });
        return;
    }

    IntRect inked;
    strike.Walk(text, [&](Glyph& glyph, int x) {
        inked = inked.Joined(strike.Image(glyph).Bounds().Translated(left + x, baseline));
    });
    Mask shape(inked.Grown(radius).Intersected(state_.clip.Grown(radius)));
    strike.Walk(text, [&](Glyph& glyph, int x) { shape.Add(strike.Image(glyph), left + x, baseline); });
    FillBlurred(shape, paint);
}

void Canvas::DrawGlyphOutlines(std::u16string_view text, Point origin, const Paint& paint) {
    Strike& strike = FindStrike(paint.font);
    Outline outline;
    strike.Walk(text, [&](Glyph& glyph, int x) {
        strike.AddOutline(glyph, state_.matrix * Matrix::Translation(origin.x + static_cast<float>(x), origin.y),
                          outline);
    });
    FillOutline(outline, /*antiAlias=*/true, paint);
}

}  // namespace ovani::kit2d
