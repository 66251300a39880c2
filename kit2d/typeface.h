// TrueType typefaces over FreeType. For as long as a typeface lives it also lends its glyphs to the others: a missing
// character is looked for in every typeface, oldest first, and last in the built-in one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kit2d/font.h"

struct FT_FaceRec_;

namespace ovani::kit2d {

class Typeface {
public:
    // Takes over the bytes of a font file. Null when they are no TrueType font.
    static std::unique_ptr<Typeface> Create(std::vector<uint8_t> file);
    // The typeface of BuiltInFont(), which text falls back on when no font file could be loaded.
    static const Typeface& Default();

    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    ~Typeface();

    bool HasGlyph(char32_t codePoint) const;
    // The typeface that draws this character: this one, unless only another has it.
    const Typeface& Resolve(char32_t codePoint) const;

    FT_FaceRec_* Face() const { return face_; }

private:
    Typeface() = default;
    bool Open(std::span<const uint8_t> file);

    std::vector<uint8_t> file_;
    FT_FaceRec_* face_ = nullptr;
};

// A small Latin font that is linked into the program.
std::span<const uint8_t> BuiltInFont();

// Drops cached glyphs, least recently used font first, until at most `targetBytes` remain.
void PurgeGlyphCache(size_t targetBytes = 0);
size_t GlyphCacheBytes();

}  // namespace ovani::kit2d
