/*
 * Holds and combines 8-bit coverage, stored row by row for a rectangle of pixels. Adding and
 * intersecting work in the coordinates of the bounds, while blurring works on the raw buffer and
 * then mixes the blurred copy with the sharp original according to the style.
 */
#include "kit2d/raster/mask.h"

#include <algorithm>

#include "kit2d/raster/pixel_rows.h"

namespace ovani::kit2d {
namespace {

// Averages each row over a sliding window and writes it as a column, so that a second call does the other direction.
void BlurRowsTransposed(const uint8_t* source, uint8_t* destination, int width, int height, int radius) {
    // 1/(window width) in 16.16, rounded down so that a full window cannot exceed 255: radius 1
    // gives 21845, and 765 * 21845 rounds to 255.
    const uint32_t reciprocal = (1u << 16) / static_cast<uint32_t>(2 * radius + 1);
    for (int y = 0; y < height; ++y, source += width) {
        uint32_t sum = 0;
        // Primes the window with all but its leading pixel, which the loop adds. Pixels beyond
        // either end count as 0, so coverage fades at the bounds.
        for (int x = 0; x < std::min(radius, width); ++x) sum += source[x];
        for (int x = 0; x < width; ++x) {
            if (x + radius < width) sum += source[x + radius];
            destination[x * height + y] = static_cast<uint8_t>((sum * reciprocal + (1u << 15)) >> 16);
            if (x >= radius) sum -= source[x - radius];
        }
    }
}

uint8_t Combine(BlurStyle style, uint8_t sharp, uint8_t soft) {
    switch (style) {
        case BlurStyle::Solid:
            // The soft part fills only what the sharp part leaves, so the sum stays within 255:
            // 100 and 100 give 100 + 61.
            return static_cast<uint8_t>(sharp + ScaleCoverage(soft, kOpaque - sharp));
        case BlurStyle::Outer:
            return ScaleCoverage(soft, kOpaque - sharp);
        case BlurStyle::Inner:
            return ScaleCoverage(soft, sharp);
        default:
            return soft;
    }
}

}  // namespace

Mask::Mask(const IntRect& bounds) {
    // Leaves the default bounds and no storage, so negative sizes never reach the multiplication.
    if (bounds.IsEmpty()) return;
    bounds_ = bounds;
    coverage_.resize(static_cast<size_t>(bounds.Width()) * static_cast<size_t>(bounds.Height()));
}

void Mask::Add(const Mask& other, int dx, int dy) {
    const IntRect common = bounds_.Intersected(other.bounds_.Translated(dx, dy));
    for (int y = common.top; y < common.bottom; ++y) {
        uint8_t* row = At(common.left, y);
        const uint8_t* added = other.At(common.left - dx, y - dy);
        // Adds as int and saturates: 200 + 100 becomes 255 instead of wrapping.
        for (int i = 0; i < common.Width(); ++i) row[i] = static_cast<uint8_t>(std::min(row[i] + added[i], 255));
    }
}

void Mask::Intersect(const Mask& other) {
    for (int y = bounds_.top; y < bounds_.bottom; ++y) {
        uint8_t* row = At(bounds_.left, y);
        const uint8_t* kept = other.At(bounds_.left, y);
        for (int i = 0; i < bounds_.Width(); ++i) row[i] = ScaleCoverage(row[i], kept[i]);
    }
}

void Mask::ApplyBlur(int radius, BlurStyle style) {
    std::vector<uint8_t> soft = coverage_;
    std::vector<uint8_t> transposed(soft.size());
    // Two box filters in a row fall off smoothly enough to pass for a bell curve.
    for (const int boxRadius : {radius / 2, radius - radius / 2}) {
        // Radius 1 splits into 0 and 1, and a box of radius 0 would change nothing. Radius 5
        // splits into 2 and 3, so the total reach is still 5.
        if (boxRadius == 0) continue;
        BlurRowsTransposed(soft.data(), transposed.data(), bounds_.Width(), bounds_.Height(), boxRadius);
        // The swapped width and height turn the picture upright again, so `soft` is ready for the
        // next box.
        BlurRowsTransposed(transposed.data(), soft.data(), bounds_.Height(), bounds_.Width(), boxRadius);
    }
    for (size_t i = 0; i < soft.size(); ++i) coverage_[i] = Combine(style, coverage_[i], soft[i]);
}

}  // namespace ovani::kit2d
