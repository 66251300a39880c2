/*
 * Records a path as two parallel lists, verbs and the points they use, which readers step through
 * together. Shapes are built from the same MoveTo, LineTo, CubicTo and Close that callers use.
 * Drawing calls go through OpenContour first, so a line or curve always has a starting point.
 */
#include "kit2d/path.h"

#include <algorithm>

namespace ovani::kit2d {

Path Path::Rectangle(const Rect& rect) {
    const Point corners[] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    return Polygon(corners);
}

Path Path::RoundRectangle(const Rect& rect, float radiusX, float radiusY) {
    const float rx = std::min(radiusX, rect.Width() / 2);
    const float ry = std::min(radiusY, rect.Height() / 2);
    // Also catches zero, negative and not-a-number radii, and empty rectangles, which have no
    // corners to round.
    if (!(rx > 0 && ry > 0)) return Rectangle(rect);

    // How far from the corner the control points of a quarter ellipse lie, in radii.
    constexpr float kControlInset = 1 - 0.5522847f;
    // With a radius of 10 the control points lie about 4.48 from the corner, which makes the cubic
    // a close match for a quarter ellipse.
    const float cx = rx * kControlInset;
    const float cy = ry * kControlInset;
    const auto [left, top, right, bottom] = rect;
    Path path;
    // Runs clockwise on the screen from the top edge; the last curve ends on the starting point.
    path.MoveTo({left + rx, top});
    path.LineTo({right - rx, top}).CubicTo({right - cx, top}, {right, top + cy}, {right, top + ry});
    path.LineTo({right, bottom - ry}).CubicTo({right, bottom - cy}, {right - cx, bottom}, {right - rx, bottom});
    path.LineTo({left + rx, bottom}).CubicTo({left + cx, bottom}, {left, bottom - cy}, {left, bottom - ry});
    path.LineTo({left, top + ry}).CubicTo({left, top + cy}, {left + cx, top}, {left + rx, top});
    path.Close();
    return path;
}

Path Path::Polyline(std::span<const Point> points) {
    Path path;
    // An empty list gives an empty path, and Polygon keeps it empty because Close adds nothing to
    // one.
    if (points.empty()) return path;
    path.MoveTo(points.front());
    for (const Point point : points.subspan(1)) path.LineTo(point);
    return path;
}

Path Path::Polygon(std::span<const Point> points) {
    Path path = Polyline(points);
    path.Close();
    return path;
}

Path& Path::MoveTo(Point point) {
    verbs_.push_back(Verb::Move);
    points_.push_back(point);
    // Kept after Close, for the contour that may follow without a MoveTo.
    contourStart_ = point;
    return *this;
}

Path& Path::LineTo(Point point) {
    OpenContour();
    verbs_.push_back(Verb::Line);
    points_.push_back(point);
    return *this;
}

Path& Path::CubicTo(Point control1, Point control2, Point end) {
    // Must come before the pushes, as it may add a Move with its own point; later, verbs and
    // points would no longer match.
    OpenContour();
    verbs_.push_back(Verb::Cubic);
    for (const Point point : {control1, control2, end}) points_.push_back(point);
    return *this;
}

Path& Path::Close() {
    // Closing twice, or closing an empty path, adds no verb.
    if (!verbs_.empty() && verbs_.back() != Verb::Close) verbs_.push_back(Verb::Close);
    return *this;
}

void Path::OpenContour() {
    // After a contour from (5, 5) is closed, LineTo({5, 9}) records a Move to (5, 5) and then the
    // line.
    if (verbs_.empty() || verbs_.back() == Verb::Close) MoveTo(contourStart_);
}

}  // namespace ovani::kit2d
