// The glyph cache. It holds a strike for each font in use: the metrics of the characters measured so far and the
// images of those drawn so far.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "kit2d/font.h"
#include "kit2d/raster/mask.h"

struct FT_GlyphSlotRec_;

namespace ovani::kit2d {

class Outline;

struct Glyph {
    const Typeface* typeface = nullptr;  // null for a blank
    unsigned index = 0;
    GlyphMetrics metrics;
    std::optional<Mask> image;  // around the glyph's origin on the baseline
};

class Strike {
public:
    // `size` is in 1/64 pixel.
    Strike(const Typeface& typeface, int size) : typeface_(typeface), size_(size) {}

    bool IsOf(const Typeface& typeface, int size) const { return &typeface_ == &typeface && size_ == size; }
    size_t SizeInBytes() const { return bytes_; }

    Glyph& Find(char32_t codePoint) {
        return codePoint < latin_.size() && latin_[codePoint] != nullptr ? *latin_[codePoint] : FindOrLoad(codePoint);
    }
    const Mask& Image(Glyph& glyph) { return glyph.image ? *glyph.image : Render(glyph); }
    // For text that is turned or scaled, which cannot use the images.
    void AddOutline(const Glyph& glyph, const Matrix& matrix, Outline& outline);

    // Calls visit(glyph, x) for each character and returns the width of the text, all in whole pixels.
    template <typename Visitor>
    int Walk(std::u16string_view text, Visitor visit) {
        int64_t pen = 0;
        int previousRightDelta = 0;
        for (size_t index = 0; index < text.size();) {
            Glyph& glyph = Find(NextCodePoint(text, index));
            pen += AutoKerning(previousRightDelta, glyph.metrics.leftDelta);
            visit(glyph, static_cast<int>(pen / kFixedOne));
            pen += glyph.metrics.advance;
            previousRightDelta = glyph.metrics.rightDelta;
        }
        return static_cast<int>(pen / kFixedOne);
    }

private:
    Glyph& FindOrLoad(char32_t codePoint);
    const Mask& Render(Glyph& glyph);
    FT_GlyphSlotRec_* Load(const Glyph& glyph, int32_t flags) const;

    const Typeface& typeface_;
    int size_;
    size_t bytes_ = sizeof(Strike);
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::array<Glyph*, 256> latin_ = {};  // a short cut into glyphs_
};

// The strike lives until the next call, or until the cache is purged.
Strike& FindStrike(const Font& font);

}  // namespace ovani::kit2d
