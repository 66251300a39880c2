// HII Font: glyphs and rendered text. Images and row arrays that it hands out are pool memory of the caller.
#pragma once

#include "platform/uefi/hii_image.h"

namespace efi {

struct FontInfo {
    uint32_t style;
    uint16_t size;
    char16_t name[1];
};

struct FontDisplayInfo {
    BltPixel foreground;
    BltPixel background;
    uint32_t mask;
    FontInfo font;
};

struct HiiRowInfo {
    size_t startIndex;
    size_t endIndex;
    size_t height;
    size_t width;
    size_t baselineOffset;
};

struct HiiFontProtocol {
    static constexpr Guid kGuid = MakeGuid("E9CA4775-8657-47FC-97E7-7ED65A084324");

    /// Flags of StringToImage.
    static constexpr uint32_t kClip = 0x01;
    static constexpr uint32_t kWrap = 0x02;
    static constexpr uint32_t kTransparent = 0x10;
    static constexpr uint32_t kIgnoreMissingGlyphs = 0x20;
    static constexpr uint32_t kIgnoreLineBreaks = 0x40;
    static constexpr uint32_t kDirectToScreen = 0x80;

    /// Bits of FontDisplayInfo::mask: what is taken from the system font and not from the record.
    static constexpr uint32_t kSystemFont = 0x01;
    static constexpr uint32_t kSystemSize = 0x02;
    static constexpr uint32_t kSystemStyle = 0x04;
    static constexpr uint32_t kSystemForeground = 0x10;
    static constexpr uint32_t kSystemBackground = 0x20;

    Status (*StringToImage)(HiiFontProtocol* self, uint32_t flags, const char16_t* text, const FontDisplayInfo* info,
                            ImageOutput** target, size_t x, size_t y, HiiRowInfo** rows, size_t* rowCount,
                            size_t* columns);
    UnusedMember StringIdToImage;
    Status (*GetGlyph)(HiiFontProtocol* self, char16_t character, const FontDisplayInfo* info, ImageOutput** image,
                       size_t* baseline);
    UnusedMember GetFontInfo;
};

}  // namespace efi
