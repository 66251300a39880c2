// How much of each pixel a shape covers, 0 to 255: the form that glyphs, blurs and polygon clips share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit2d/geometry.h"
#include "kit2d/paint.h"

namespace ovani::kit2d {

class Mask {
public:
    Mask() = default;
    // Nothing covered yet.
    explicit Mask(const IntRect& bounds);

    const IntRect& Bounds() const { return bounds_; }
    size_t SizeInBytes() const { return coverage_.size(); }

    // The row from this pixel on, which must be inside the bounds.
    uint8_t* At(int x, int y) { return coverage_.data() + Offset(x, y); }
    const uint8_t* At(int x, int y) const { return coverage_.data() + Offset(x, y); }

    // Adds what `other`, moved by (dx, dy), covers inside these bounds.
    void Add(const Mask& other, int dx, int dy);
    // Keeps only what `other`, whose bounds must enclose these, covers too.
    void Intersect(const Mask& other);
    // The bounds stay, so they should leave `radius` pixels of room around the shape.
    void ApplyBlur(int radius, BlurStyle style);

private:
    ptrdiff_t Offset(int x, int y) const { return ptrdiff_t{y - bounds_.top} * bounds_.Width() + (x - bounds_.left); }

    IntRect bounds_;
    std::vector<uint8_t> coverage_;
};

}  // namespace ovani::kit2d
