// A typeface at a size: what text is measured and drawn with. Measuring goes through the glyph cache and renders no
// glyph images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovani::kit2d {

class Typeface;

// 16.16 fixed point.
using Fixed = int32_t;
inline constexpr Fixed kFixedOne = 1 << 16;

// Distances from the baseline, in pixels.
struct FontMetrics {
    float ascent = 0;   // negative: the top of a line is baseline + ascent
    float descent = 0;  // positive
    float leading = 0;
};

struct GlyphMetrics {
    Fixed advance = 0;
    // How far hinting moved the side bearings, in 1/64 pixel.
    int leftDelta = 0;
    int rightDelta = 0;
};

// The whole pixels to add between two glyphs to make up for what hinting did to their facing side bearings.
constexpr Fixed AutoKerning(int previousRightDelta, int leftDelta) {
    return ((leftDelta - previousRightDelta + 32) >> 6) * kFixedOne;
}

struct Font {
    const Typeface* typeface = nullptr;  // not owned; null is the built-in typeface
    float size = 12;                     // pixels to the em

    FontMetrics Metrics() const;
    // A character that the typeface lacks is taken from the other loaded typefaces. Control characters are blank and
    // have no width.
    GlyphMetrics MeasureGlyph(char32_t codePoint) const;
    // The advances with their automatic kerning, truncated to whole pixels.
    int MeasureText(std::u16string_view text) const;
};

// The code point at `index`, which must be inside the text and is moved past it. Surrogate pairs are combined.
char32_t NextCodePoint(std::u16string_view text, size_t& index);

}  // namespace ovani::kit2d
