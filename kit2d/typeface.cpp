#include "kit2d/typeface.h"

#include <utility>

#include "kit2d/raster/freetype.h"

namespace ovani::kit2d {
namespace {

// Oldest first, without the built-in one. Never destroyed, so that a typeface may be a global.
std::vector<const Typeface*>& LoadedTypefaces() {
    static auto* typefaces = new std::vector<const Typeface*>;
    return *typefaces;
}

}  // namespace

std::unique_ptr<Typeface> Typeface::Create(std::vector<uint8_t> file) {
    std::unique_ptr<Typeface> typeface(new Typeface);
    typeface->file_ = std::move(file);
    if (!typeface->Open(typeface->file_)) return nullptr;
    LoadedTypefaces().push_back(typeface.get());
    PurgeGlyphCache();  // it may have characters that were cached as missing
    return typeface;
}

const Typeface& Typeface::Default() {
    static Typeface* builtIn = nullptr;
    if (builtIn == nullptr) {
        builtIn = new Typeface;
        builtIn->Open(BuiltInFont());
    }
    return *builtIn;
}

Typeface::~Typeface() {
    // Any strike may hold glyphs borrowed from this typeface.
    if (std::erase(LoadedTypefaces(), this) != 0) PurgeGlyphCache();
    FT_Done_Face(face_);
}

bool Typeface::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint) != 0; }

const Typeface& Typeface::Resolve(char32_t codePoint) const {
    if (HasGlyph(codePoint)) return *this;
    for (const Typeface* other : LoadedTypefaces()) {
        if (other->HasGlyph(codePoint)) return *other;
    }
    return Default().HasGlyph(codePoint) ? Default() : *this;
}

bool Typeface::Open(std::span<const uint8_t> file) {
    return FT_New_Memory_Face(FreeTypeLibrary(), file.data(), static_cast<FT_Long>(file.size()), 0, &face_) == 0 &&
           FT_IS_SCALABLE(face_);
}

}  // namespace ovani::kit2d
