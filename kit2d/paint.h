// How a canvas draws something: colour, fill or stroke, effects and font. A plain value, made with designated
// initialisers.
#pragma once

#include <optional>

#include "kit2d/color.h"
#include "kit2d/font.h"
#include "kit2d/geometry.h"

namespace ovani::kit2d {

enum class PaintStyle { Fill, Stroke };

enum class BlurStyle {
    Normal,  // soft inside and outside the shape
    Solid,   // the shape as it is, soft outside
    Outer,   // only outside the shape
    Inner,   // only inside the shape
};

// Softens the edge of a shape or of text, which then reaches `radius` pixels further. No blur at radius 0 or less.
struct Blur {
    float radius = 0;
    BlurStyle style = BlurStyle::Normal;
};

// Runs from `inner` at the centre to `outer` at the radius and beyond. Draws nothing at radius 0 or less.
struct RadialGradient {
    Point center;
    float radius = 0;
    Color inner = kBlack;
    Color outer = kTransparent;
};

struct Paint {
    Color color = kBlack;  // bitmaps and gradients take only its alpha
    PaintStyle style = PaintStyle::Fill;
    float strokeWidth = 0;  // 0 is a hairline: one pixel at any scale. Strokes have butt caps and mitred joins
    float miterLimit = 4;
    bool antiAlias = false;  // for shapes; text is always smooth
    Blur blur = {};
    std::optional<RadialGradient> gradient = {};  // in place of the colour, for shapes and text
    std::optional<ColorMatrix> colorMatrix = {};
    Font font = {};
};

}  // namespace ovani::kit2d
