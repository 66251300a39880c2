// HII Font with the measures of the console's font. A glyph is a box, so tests ask which texts were drawn, and where
// on an image there is ink.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/hii_font.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class HiiFont {
public:
    HiiFont();

    /// 16 for East Asian characters, 0 for control characters and those in `missing`, else 8.
    size_t GlyphWidth(char16_t character) const;

    std::u16string missing;
    std::vector<std::u16string> drawnTexts;
    Bound<efi::HiiFontProtocol, HiiFont> protocol{this};

private:
    Status StringToImage(uint32_t flags, const char16_t* text, const efi::FontDisplayInfo* info,
                         efi::ImageOutput** target, size_t x, size_t y, efi::HiiRowInfo** rows, size_t* rowCount,
                         size_t* columns);
    Status GetGlyph(char16_t character, const efi::FontDisplayInfo* info, efi::ImageOutput** image, size_t* baseline);
};

}  // namespace ovani::fake
