#include "engine/hii/glyphs.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "platform/base/pool.h"
#include "platform/uefi/hii_font.h"

namespace ovani {
namespace {

constexpr size_t kCodePointCount = 0x10000;

/// Pixels for each code point; 0 until it is measured.
Bytes glyphWidths;
std::vector<bool> glyphIsOwn;  // not the replacement that the font gives for an unknown character

/// An image that the font protocol allocated.
struct FontImage {
    PoolPtr<efi::ImageOutput> image;
    ~FontImage() {
        if (image) FreePool(image->bitmap);
    }
};

std::optional<uint8_t> GlyphWidth(efi::HiiFontProtocol& font, char16_t character) {
    glyphWidths.resize(kCodePointCount);
    glyphIsOwn.resize(kCodePointCount);
    if (glyphWidths[character] != 0) return glyphWidths[character];
    FontImage glyph;
    const Status status = font.GetGlyph(&font, character, nullptr, glyph.image.Out(), nullptr);
    if (Failed(status)) return std::nullopt;
    if (!glyph.image) return character == u' ' ? std::nullopt : GlyphWidth(font, u' ');
    glyphIsOwn[character] = status != Status::WarnUnknownGlyph;
    return glyphWidths[character] = static_cast<uint8_t>(glyph.image->width);
}

}  // namespace

size_t MeasureStringWidth(std::u16string_view text) {
    auto* font = Hii().font;
    if (!font) return 0;
    size_t pixels = 0;
    for (const char16_t character : text) {
        const auto width = GlyphWidth(*font, character);
        if (!width) break;
        pixels += *width;
    }
    return pixels / efi::kGlyphWidth;
}

size_t StringTokenWidth(efi::HiiHandle handle, StringId id) { return MeasureStringWidth(GetString(handle, id)); }

size_t StringTokenMaxLineWidth(efi::HiiHandle handle, StringId id) {
    constexpr std::u16string_view kLineEnd = u"\r\n";
    const std::u16string text = GetString(handle, id);
    size_t widest = 0;
    for (std::u16string_view rest = text; !rest.empty();) {
        const std::u16string_view line = rest.substr(0, rest.find(kLineEnd));
        widest = std::max(widest, MeasureStringWidth(line));
        rest.remove_prefix(std::min(line.size() + kLineEnd.size(), rest.size()));
    }
    return widest;
}

bool HasGlyph(char16_t character) { return Hii().font && GlyphWidth(*Hii().font, character) && glyphIsOwn[character]; }

void FreeGlyphWidthCache() {
    glyphWidths = Bytes();
    glyphIsOwn = std::vector<bool>();
}

std::optional<RenderedString> RenderStringToPixels(std::u16string_view text, efi::BltPixel foreground,
                                                   efi::BltPixel background) {
    using Font = efi::HiiFontProtocol;
    auto* font = Hii().font;
    if (!font) return std::nullopt;

    const std::u16string terminated(text);
    const efi::FontDisplayInfo info{
        foreground, background, Font::kSystemFont | Font::kSystemSize | Font::kSystemStyle, {}};
    PoolPtr<efi::HiiRowInfo> rows;
    size_t rowCount = 0;
    const auto draw = [&](efi::ImageOutput** target) {
        return font->StringToImage(font, Font::kWrap, terminated.c_str(), &info, target, 0, 0, rows.Out(), &rowCount,
                                   nullptr);
    };

    // The first drawing only tells the size.
    if (FontImage trial; Failed(draw(trial.image.Out())) || !rows || rowCount == 0) return std::nullopt;
    efi::ImageOutput image{static_cast<uint16_t>(rows->width), static_cast<uint16_t>(rows->height), {}};
    RenderedString rendered{image.width, image.height, std::vector<efi::BltPixel>(size_t{image.width} * image.height)};
    if (rendered.pixels.empty()) return std::nullopt;

    image.bitmap = rendered.pixels.data();
    if (efi::ImageOutput* target = &image; Failed(draw(&target))) return std::nullopt;
    return rendered;
}

}  // namespace ovani
