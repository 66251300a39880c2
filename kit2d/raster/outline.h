// A shape in the coordinates of the target bitmap, in the form that FreeType's rasteriser turns into coverage.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "kit2d/geometry.h"
#include "kit2d/raster/freetype.h"

namespace ovani::kit2d {

class Mask;
class Path;

// Receives a shape as horizontal runs of equal coverage.
class SpanSink {
public:
    virtual void FillSpan(int x, int y, int length, uint8_t coverage) = 0;

protected:
    ~SpanSink() = default;
};

// Without smoothing a pixel is either in or out, by whether more than half of it is covered.
enum class Edges { Smooth, Hard };

// A shape with more points than FreeType can count is empty.
class Outline {
public:
    Outline() = default;

    static Outline OfFill(const Path& path, const Matrix& matrix);
    // `width` is in target pixels.
    static Outline OfStroke(const Path& path, const Matrix& matrix, float width, float miterLimit);
    // `matrix` maps the glyph's pixels, with y pointing down from its baseline.
    void AddGlyph(const FT_Outline& glyph, const Matrix& matrix);

    IntRect Bounds() const;
    void Rasterize(const IntRect& clip, Edges edges, SpanSink& sink) const;
    Mask ToMask(const IntRect& bounds, Edges edges) const;

private:
    // The widths of these differ between FreeType's versions.
    using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;
    using PointIndex = std::remove_pointer_t<decltype(FT_Outline::contours)>;

    void AddPoint(FT_Vector point, int tag);
    void EndContour();
    FT_Outline View() const;

    std::vector<FT_Vector> points_;
    std::vector<Tag> tags_;
    std::vector<PointIndex> contourEnds_;
};

}  // namespace ovani::kit2d
