// Points, rectangles and the affine transform of the 2D kit. The y axis points down, and pixel (x, y) covers the
// square from (x, y) to (x + 1, y + 1).
#pragma once

#include <optional>

namespace ovani::kit2d {

struct Point {
    float x = 0;
    float y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// The right and bottom edges are exclusive.
template <typename T>
struct BasicRect {
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    static constexpr BasicRect FromSize(T x, T y, T width, T height) { return {x, y, x + width, y + height}; }

    constexpr T Width() const { return right - left; }
    constexpr T Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return !(left < right && top < bottom); }

    // Rectangles that only touch do not overlap, and an empty one overlaps nothing.
    constexpr bool Overlaps(const BasicRect& other) const { return !Intersected(other).IsEmpty(); }

    // The common part, or {0, 0, 0, 0} when there is none.
    constexpr BasicRect Intersected(const BasicRect& other) const {
        const BasicRect common{Max(left, other.left), Max(top, other.top), Min(right, other.right),
                               Min(bottom, other.bottom)};
        return common.IsEmpty() ? BasicRect{} : common;
    }

    // The smallest rectangle around both; an empty one adds nothing.
    constexpr BasicRect Joined(const BasicRect& other) const {
        if (other.IsEmpty()) return *this;
        if (IsEmpty()) return other;
        return {Min(left, other.left), Min(top, other.top), Max(right, other.right), Max(bottom, other.bottom)};
    }

    constexpr BasicRect Translated(T dx, T dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

    // Grown on all four sides; a negative amount shrinks it.
    constexpr BasicRect Grown(T amount) const { return {left - amount, top - amount, right + amount, bottom + amount}; }

    friend constexpr bool operator==(const BasicRect&, const BasicRect&) = default;

private:
    static constexpr T Min(T a, T b) { return b < a ? b : a; }
    static constexpr T Max(T a, T b) { return a < b ? b : a; }
};

using Rect = BasicRect<float>;
using IntRect = BasicRect<int>;

constexpr Rect ToRect(const IntRect& rect) {
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
            static_cast<float>(rect.bottom)};
}

// Conversions to whole pixels. They saturate far outside any bitmap, so every float is safe to pass.
int Floor(float value);
int Round(float value);
IntRect Round(const Rect& rect);
IntRect RoundOut(const Rect& rect);

// Maps (x, y) to (xx * x + xy * y + dx, yx * x + yy * y + dy).
struct Matrix {
    float xx = 1, xy = 0, dx = 0;
    float yx = 0, yy = 1, dy = 0;

    static constexpr Matrix Translation(float x, float y) { return {.dx = x, .dy = y}; }
    static constexpr Matrix Scaling(float x, float y) { return {.xx = x, .yy = y}; }
    // Positive angles turn clockwise on the screen.
    static Matrix Rotation(float degrees, Point pivot = {});

    constexpr bool IsAxisAligned() const { return xy == 0 && yx == 0; }
    constexpr bool IsTranslation() const { return IsAxisAligned() && xx == 1 && yy == 1; }

    constexpr Point Map(Point p) const { return {xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy}; }
    // The bounding box of the mapped corners.
    Rect Map(const Rect& rect) const;
    // The factor by which lengths grow, on average.
    float MeanScale() const;
    std::optional<Matrix> Inverse() const;

    // The transform that applies `inner` first and this one after it.
    Matrix operator*(const Matrix& inner) const;
};

}  // namespace ovani::kit2d
