// Measuring and rendering text with the HII system font.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/uefi/graphics_output.h"
#include "platform/uefi/types.h"

namespace ovani {

/// The text cells that `text` takes; a wide character takes two.
size_t MeasureStringWidth(std::u16string_view text);
size_t StringTokenWidth(efi::HiiHandle handle, StringId id);
/// Of the widest line, where CR LF ends a line.
size_t StringTokenMaxLineWidth(efi::HiiHandle handle, StringId id);

bool HasGlyph(char16_t character);

void FreeGlyphWidthCache();

struct RenderedString {
    size_t width = 0;
    size_t height = 0;
    std::vector<efi::BltPixel> pixels;
};
/// The first row of the text.
std::optional<RenderedString> RenderStringToPixels(std::u16string_view text, efi::BltPixel foreground,
                                                   efi::BltPixel background);

}  // namespace ovani
