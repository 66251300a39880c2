// Draws into a bitmap, through a transform and a clip. Everything is blended source-over.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "kit2d/bitmap.h"
#include "kit2d/paint.h"

namespace ovani::kit2d {

class Blitter;
class Mask;
class Outline;
class Path;

class Canvas {
public:
    // The bitmap must outlive the canvas and keep its size. On an empty bitmap nothing is drawn.
    explicit Canvas(Bitmap& target);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Bitmap& Target() { return target_; }

    // Save remembers the transform and the clip; Restore brings back the last ones saved. See SavedCanvas.
    void Save();
    void Restore();

    void Translate(float dx, float dy);
    void Scale(float x, float y);
    // Positive angles turn clockwise on the screen.
    void Rotate(float degrees, Point pivot = {});

    // Clips only ever shrink.
    void ClipRect(const Rect& rect);
    void ClipPath(const Path& path);

    // Fills the whole clip.
    void DrawPaint(const Paint& paint);
    void DrawRect(const Rect& rect, const Paint& paint);
    void DrawRoundRect(const Rect& rect, float radiusX, float radiusY, const Paint& paint);
    void DrawPath(const Path& path, const Paint& paint);
    // Lines are stroked whatever the paint's style.
    void DrawLine(Point from, Point to, const Paint& paint);
    void DrawPolyline(std::span<const Point> points, const Paint& paint);

    // Of the paint, bitmaps use the alpha and the colour matrix. They are filtered when stretched or turned, and land
    // on whole pixels when not.
    void DrawBitmap(const Bitmap& bitmap, Point topLeft, const Paint& paint = {});
    void DrawBitmapRect(const Bitmap& bitmap, const Rect& destination, const Paint& paint = {});
    void DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination, const Paint& paint = {});

    // `origin` is the left end of the baseline.
    void DrawText(std::u16string_view text, Point origin, const Paint& paint);

private:
    struct State {
        Matrix matrix;
        IntRect clip;
        std::shared_ptr<const Mask> clipMask;  // covers `clip`; null while the clip is a plain rectangle
    };

    Blitter MakeBlitter(const Paint& paint);
    int BlurRadius(const Paint& paint) const;
    void FillOutline(const Outline& outline, bool antiAlias, const Paint& paint);
    void FillBlurred(Mask& shape, const Paint& paint);
    void StrokePath(const Path& path, const Paint& paint);
    void CopyBitmap(const Bitmap& bitmap, const IntRect& source, const IntRect& destination, uint8_t alpha);
    void DrawCachedGlyphs(std::u16string_view text, Point origin, const Paint& paint);
    void DrawGlyphOutlines(std::u16string_view text, Point origin, const Paint& paint);

    Bitmap& target_;
    State state_;
    std::vector<State> saved_;
};

// Saves a canvas and restores it at the end of the scope.
class SavedCanvas {
public:
    explicit SavedCanvas(Canvas& canvas) : canvas_(canvas) { canvas_.Save(); }
    SavedCanvas(const SavedCanvas&) = delete;
    SavedCanvas& operator=(const SavedCanvas&) = delete;
    ~SavedCanvas() { canvas_.Restore(); }

private:
    Canvas& canvas_;
};

}  // namespace ovani::kit2d
