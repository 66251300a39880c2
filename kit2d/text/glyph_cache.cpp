/*
 * Caches glyph metrics and images per typeface and size. FindStrike picks or creates the strike
 * and moves it to the back of the list; the strike then loads glyphs on demand and renders their
 * masks separately. Faces are shared between strikes, so every load selects its size again. Memory
 * is checked only when a strike is added, so the cache can exceed its budget in between.
 */
#include "kit2d/text/glyph_cache.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "kit2d/raster/outline.h"
#include "kit2d/typeface.h"

namespace ovani::kit2d {
namespace {

constexpr size_t kCacheBudget = 2 * 1024 * 1024;
constexpr int kMaxFontSize = 512;
// From FreeType's 1/64 to 16.16: an advance of 640 becomes 655360, which is 10 pixels.
constexpr int kFixedPerSubpixel = kFixedOne / kSubpixels;

// Least recently used first. Never destroyed, because typefaces purge it when they go, whenever that is.
std::vector<std::unique_ptr<Strike>>& Strikes() {
    static auto* strikes = new std::vector<std::unique_ptr<Strike>>;
    return *strikes;
}

bool IsControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0); }

// Setting a size runs the font's hinting set-up, which is worth skipping.
bool SelectSize(FT_Face face, int size) {
    // Keeps the size in the face's spare user pointer, as a number that is never dereferenced.
    // Sizes are at least 64, so none looks like the null that marks a failed selection.
    void* const tag = reinterpret_cast<void*>(static_cast<intptr_t>(size));
    void*& selected = face->size->generic.data;
    if (selected != tag) selected = FT_Set_Char_Size(face, 0, size, 0, 0) == 0 ? tag : nullptr;
    return selected == tag;
}

}  // namespace

void Strike::AddOutline(const Glyph& glyph, const Matrix& matrix, Outline& outline) {
    if (const FT_GlyphSlot slot = Load(glyph, FT_LOAD_NO_HINTING)) outline.AddGlyph(slot->outline, matrix);
}

Glyph& Strike::FindOrLoad(char32_t codePoint) {
    // The entry is added before anything is loaded, so a glyph that fails to load is remembered
    // too and not tried again.
    const auto [entry, isNew] = glyphs_.try_emplace(codePoint);
    Glyph& glyph = entry->second;
    if (!isNew) return glyph;

    bytes_ += sizeof(*entry);
    // Points into glyphs_, so an entry must stay in place for as long as the strike lives.
    if (codePoint < latin_.size()) latin_[codePoint] = &glyph;
    // Control characters keep no typeface, which makes Load return null and their image empty.
    if (IsControl(codePoint)) return glyph;

    glyph.typeface = &typeface_.Resolve(codePoint);
    glyph.index = FT_Get_Char_Index(glyph.typeface->Face(), codePoint);
    if (const FT_GlyphSlot slot = Load(glyph, FT_LOAD_DEFAULT)) {
        glyph.metrics = {.advance = static_cast<Fixed>(slot->advance.x * kFixedPerSubpixel),
                         .leftDelta = static_cast<int>(slot->lsb_delta),
                         .rightDelta = static_cast<int>(slot->rsb_delta)};
    }
    return glyph;
}

// Expects a glyph that has no image yet: a second call would replace the image and count its bytes
// twice.
const Mask& Strike::Render(Glyph& glyph) {
    Outline outline;
    if (const FT_GlyphSlot slot = Load(glyph, FT_LOAD_DEFAULT)) {
        // Advances are whole pixels. Sharing out the rounding between both sides keeps the spacing even.
        const float rounding = static_cast<float>(glyph.metrics.advance - slot->linearHoriAdvance) / kFixedOne;
        outline.AddGlyph(slot->outline, Matrix::Translation(rounding / 2, 0));
    }
    // Caps the image's size, however far the outline reaches.
    const IntRect largest = IntRect{}.Grown(2 * kMaxFontSize);
    const Mask& image = glyph.image.emplace(outline.ToMask(outline.Bounds().Intersected(largest), Edges::Smooth));
    bytes_ += image.SizeInBytes();
    return image;
}

FT_GlyphSlot Strike::Load(const Glyph& glyph, int32_t flags) const {
    const FT_Face face = glyph.typeface != nullptr ? glyph.typeface->Face() : nullptr;
    if (face == nullptr || !SelectSize(face, size_)) return nullptr;
    // The slot belongs to the face and is overwritten by its next load, so callers use it at once.
    return FT_Load_Glyph(face, glyph.index, flags | FT_LOAD_NO_BITMAP) == 0 ? face->glyph : nullptr;
}

Strike& FindStrike(const Font& font) {
    const Typeface& typeface = font.typeface != nullptr ? *font.typeface : Typeface::Default();
    // Sizes are in 1/64 pixel, from 1 to 512 pixels: 12.5 becomes 800, and 0 becomes 64.
    const int size = std::clamp(Round(font.size * kSubpixels), kSubpixels, kMaxFontSize * kSubpixels);
    auto& strikes = Strikes();
    // Text tends to stay in one font, so the last strike used is tried before the search.
    if (!strikes.empty() && strikes.back()->IsOf(typeface, size)) return *strikes.back();

    const auto found =
        std::find_if(strikes.begin(), strikes.end(), [&](const auto& strike) { return strike->IsOf(typeface, size); });
    if (found != strikes.end()) {
        // Moves the strike to the back and keeps the order of the others: using A in A, B, C gives
        // B, C, A.
        std::rotate(found, found + 1, strikes.end());
    } else {
        // Purging first keeps the new strike from being dropped. It may destroy strikes returned
        // earlier, so a reference must not be held across calls.
        PurgeGlyphCache(kCacheBudget);
        strikes.push_back(std::make_unique<Strike>(typeface, size));
    }
    return *strikes.back();
}

size_t GlyphCacheBytes() {
    size_t bytes = 0;
    for (const auto& strike : Strikes()) bytes += strike->SizeInBytes();
    return bytes;
}

// Drops whole strikes, oldest first. An empty cache counts 0 bytes, so the loop ends for any
// target.
void PurgeGlyphCache(size_t targetBytes) {
    while (GlyphCacheBytes() > targetBytes) Strikes().erase(Strikes().begin());
}

}  // namespace ovani::kit2d
