/*
 * Scales a typeface's own measures to pixels, measures text through the cached strike for the
 * font, and splits UTF-16 into code points.
 */
#include "kit2d/font.h"

#include "kit2d/raster/freetype.h"
#include "kit2d/text/glyph_cache.h"
#include "kit2d/typeface.h"

namespace ovani::kit2d {

FontMetrics Font::Metrics() const {
    const FT_Face face = (typeface != nullptr ? *typeface : Typeface::Default()).Face();
    if (face == nullptr) return {};
    const auto pixels = [&](int units) { return static_cast<float>(units) * size / face->units_per_EM; };
    // Font units count upwards and the screen downwards, hence the signs. At size 16 with 2000
    // units to the em, an ascender of 1600, a descender of -400 and a height of 2200 give -12.8,
    // 3.2 and a leading of 1.6.
    return {.ascent = -pixels(face->ascender),
            .descent = -pixels(face->descender),
            .leading = pixels(face->height - face->ascender + face->descender)};
}

GlyphMetrics Font::MeasureGlyph(char32_t codePoint) const { return FindStrike(*this).Find(codePoint).metrics; }

int Font::MeasureText(std::u16string_view text) const {
    // The walk is wanted only for the width it returns, so the callback does nothing.
    return FindStrike(*this).Walk(text, [](const Glyph&, int) {});
}

char32_t NextCodePoint(std::u16string_view text, size_t& index) {
    constexpr char32_t kHighSurrogate = 0xD800, kLowSurrogate = 0xDC00, kSurrogateBits = 0x3FF;
    const char32_t first = text[index++];
    // A surrogate without its partner is returned as it is, and the index still moves on by one.
    if ((first & ~kSurrogateBits) != kHighSurrogate || index == text.size()) return first;
    const char32_t second = text[index];
    if ((second & ~kSurrogateBits) != kLowSurrogate) return first;
    ++index;
    // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
    return 0x10000 + ((first & kSurrogateBits) << 10 | (second & kSurrogateBits));
}

}  // namespace ovani::kit2d
