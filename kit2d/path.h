// Outlines made of lines and curves, to be filled (by the non-zero winding rule), stroked or used as a clip.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kit2d/geometry.h"

namespace ovani::kit2d {

class Path {
public:
    // Move and Line take one point, Cubic three, Close none.
    enum class Verb : uint8_t { Move, Line, Cubic, Close };

    static Path Rectangle(const Rect& rect);
    // Radii that are too large for the rectangle are reduced to half its sides.
    static Path RoundRectangle(const Rect& rect, float radiusX, float radiusY);
    static Path Polyline(std::span<const Point> points);
    static Path Polygon(std::span<const Point> points);

    Path& MoveTo(Point point);
    // Without an open contour, these begin one where the last began, or at the origin.
    Path& LineTo(Point point);
    Path& CubicTo(Point control1, Point control2, Point end);
    Path& Close();

    bool IsEmpty() const { return verbs_.empty(); }
    std::span<const Verb> Verbs() const { return verbs_; }
    std::span<const Point> Points() const { return points_; }

private:
    void OpenContour();

    std::vector<Verb> verbs_;
    std::vector<Point> points_;
    Point contourStart_;
};

}  // namespace ovani::kit2d
