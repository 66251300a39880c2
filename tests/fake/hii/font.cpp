#include "tests/fake/hii/font.h"

#include <algorithm>

#include "platform/base/pool.h"

namespace ovani::fake {
namespace {

using efi::HiiFontProtocol;
using efi::kGlyphHeight;

// The size of an image that StringToImage allocates itself.
constexpr uint16_t kDefaultWidth = 800;
constexpr uint16_t kDefaultHeight = 600;

efi::ImageOutput* NewImage(size_t width, size_t height) {
    auto* bitmap = static_cast<efi::BltPixel*>(AllocatePool(width * height * sizeof(efi::BltPixel)));
    const efi::ImageOutput image{static_cast<uint16_t>(width), static_cast<uint16_t>(height), {bitmap}};
    return static_cast<efi::ImageOutput*>(CopyToPool(BytesOf(image)));
}

void DrawGlyph(efi::ImageOutput& image, size_t left, size_t top, size_t width, char16_t character,
               const efi::FontDisplayInfo* info, bool transparent) {
    const auto given = [info](uint32_t systemBit) { return info && (info->mask & systemBit) == 0; };
    const efi::BltPixel ink =
        given(HiiFontProtocol::kSystemForeground) ? info->foreground : efi::BltPixel{152, 152, 152, 0};
    const efi::BltPixel paper = given(HiiFontProtocol::kSystemBackground) ? info->background : efi::BltPixel{};
    for (size_t y = 0; y < kGlyphHeight && top + y < image.height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const bool inked = character != u' ' && x >= 1 && x < width - 1 && y >= 3 && y < kGlyphHeight - 4;
            if (inked || !transparent) image.bitmap[(top + y) * image.width + left + x] = inked ? ink : paper;
        }
    }
}

}  // namespace

HiiFont::HiiFont() {
    protocol.StringToImage = Thunk<&HiiFont::StringToImage>::Member;
    protocol.GetGlyph = Thunk<&HiiFont::GetGlyph>::Member;
}

size_t HiiFont::GlyphWidth(char16_t character) const {
    if (character < u' ' || missing.find(character) != missing.npos) return 0;
    const bool wide = (character >= 0x2E80 && character <= 0xD7A3) || (character >= 0xFF01 && character <= 0xFF60);
    return wide ? 2 * efi::kGlyphWidth : efi::kGlyphWidth;
}

Status HiiFont::GetGlyph(char16_t character, const efi::FontDisplayInfo* info, efi::ImageOutput** image,
                         size_t* baseline) {
    if (!image || *image) return Status::InvalidParameter;
    const size_t width = GlyphWidth(character);
    if (width == 0) return Status::WarnUnknownGlyph;
    *image = NewImage(width, kGlyphHeight);
    DrawGlyph(**image, 0, 0, width, character, info, false);
    if (baseline) *baseline = 0;
    return Status::Success;
}

Status HiiFont::StringToImage(uint32_t flags, const char16_t* text, const efi::FontDisplayInfo* info,
                              efi::ImageOutput** target, size_t x, size_t y, efi::HiiRowInfo** rows, size_t* rowCount,
                              size_t*) {
    if (!text || !target) return Status::InvalidParameter;
    if ((flags & HiiFontProtocol::kDirectToScreen) != 0) Fail("the fake font draws into bitmaps only");
    if (!*target) *target = NewImage(kDefaultWidth, kDefaultHeight);
    efi::ImageOutput& image = **target;
    drawnTexts.emplace_back(text);

    std::vector<efi::HiiRowInfo> lines{{0, 0, kGlyphHeight, 0, 0}};
    Status status = Status::Success;
    for (size_t i = 0; text[i] != 0; ++i) {
        const size_t width = GlyphWidth(text[i]);
        const bool overflows = x + lines.back().width + width > image.width;
        const bool breaks = text[i] == u'\n' && (flags & HiiFontProtocol::kIgnoreLineBreaks) == 0;
        if (breaks || (overflows && (flags & HiiFontProtocol::kWrap) != 0)) lines.push_back({i, i, kGlyphHeight, 0, 0});
        if (width == 0 && text[i] >= u' ') status = Status::WarnUnknownGlyph;
        efi::HiiRowInfo& line = lines.back();
        if (x + line.width + width > image.width) continue;
        DrawGlyph(image, x + line.width, y + (lines.size() - 1) * kGlyphHeight, width, text[i], info,
                  (flags & HiiFontProtocol::kTransparent) != 0);
        line.width += width;
        line.endIndex = i;
    }
    if (rows) *rows = static_cast<efi::HiiRowInfo*>(CopyToPool(BytesOfElements(lines)));
    if (rowCount) *rowCount = lines.size();
    return status;
}

}  // namespace ovani::fake
