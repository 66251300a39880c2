/*
 * Rounds floats to pixel coordinates and builds, combines and inverts affine transforms. The
 * rounding functions all rest on Floor, which does the saturating, and Rotation is composed from
 * translations with operator*.
 */
#include "kit2d/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ovani::kit2d {
namespace {

// Up to 2^24 a float holds every whole number exactly, so Floor can convert to int and compare
// back without error.
constexpr int kFarAway = 1 << 24;

// Quarter turns must come out exact, or upright pictures would be filtered.
float SnapToZero(double value) { return value > -1e-7 && value < 1e-7 ? 0.0f : static_cast<float>(value); }

}  // namespace

int Floor(float value) {
    if (!(value > -kFarAway)) return -kFarAway;  // also not-a-number
    if (value > kFarAway) return kFarAway;
    const int truncated = static_cast<int>(value);
    // The cast truncates towards zero, which is one too high for negative fractions: -3.2 becomes
    // -3, then -4.
    return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
}

// Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
int Round(float value) { return Floor(value + 0.5f); }

IntRect Round(const Rect& rect) { return {Round(rect.left), Round(rect.top), Round(rect.right), Round(rect.bottom)}; }

IntRect RoundOut(const Rect& rect) {
    // Negating twice turns Floor into a ceiling: a right edge of 3.2 gives -Floor(-3.2) = 4.
    return {Floor(rect.left), Floor(rect.top), -Floor(-rect.right), -Floor(-rect.bottom)};
}

Matrix Matrix::Rotation(float degrees, Point pivot) {
    const double radians = degrees * std::numbers::pi / 180;
    const float sine = SnapToZero(std::sin(radians));
    const float cosine = SnapToZero(std::sin(radians + std::numbers::pi / 2));
    const Matrix turn{.xx = cosine, .xy = -sine, .yx = sine, .yy = cosine};
    // Read from right to left: the pivot moves to the origin, the turn happens there, and the
    // pivot moves back.
    return Translation(pivot.x, pivot.y) * turn * Translation(-pivot.x, -pivot.y);
}

Rect Matrix::Map(const Rect& rect) const {
    // After a turn any corner may be the outermost, so all four are mapped.
    const Point a = Map(Point{rect.left, rect.top});
    const Point b = Map(Point{rect.right, rect.top});
    const Point c = Map(Point{rect.right, rect.bottom});
    const Point d = Map(Point{rect.left, rect.bottom});
    return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
            std::max({a.y, b.y, c.y, d.y})};
}

// The determinant is the factor for areas, so its root is the one for lengths: scaling by 2 and 8
// gives 4. Mirroring makes it negative, hence the abs.
float Matrix::MeanScale() const { return std::sqrt(std::abs(xx * yy - xy * yx)); }

std::optional<Matrix> Matrix::Inverse() const {
    const float determinant = xx * yy - xy * yx;
    // Written with a negation so that not-a-number is refused too.
    if (!(std::abs(determinant) > 1e-12f)) return std::nullopt;
    Matrix inverse{.xx = yy / determinant, .xy = -xy / determinant, .yx = -yx / determinant, .yy = xx / determinant};
    // The inverse has no shift yet, so Map applies only its linear part here. For x * 2 + 10 the
    // shift becomes -10 * 0.5 = -5, and 16 maps back to 3.
    const Point shift = inverse.Map(Point{-dx, -dy});
    inverse.dx = shift.x;
    inverse.dy = shift.y;
    return inverse;
}

Matrix Matrix::operator*(const Matrix& inner) const {
    // The inner shift passes through the whole outer transform: scaling by 2 after moving by 5
    // shifts by 10.
    const Point shift = Map(Point{inner.dx, inner.dy});
    return {xx * inner.xx + xy * inner.yx, xx * inner.xy + xy * inner.yy, shift.x,
            yx * inner.xx + yy * inner.yx, yx * inner.xy + yy * inner.yy, shift.y};
}

}  // namespace ovani::kit2d
