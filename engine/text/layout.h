// Measuring, cutting and wrapping text in the cells of the text screen. A character takes one cell, or two when its
// glyph is wide; colour sequences and the width markers of HII strings take none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ovani {

bool IsWideGlyph(char16_t character);
inline int GlyphCells(char16_t character) { return IsWideGlyph(character) ? 2 : 1; }

/// These begin a stretch of narrow or of wide glyphs, in HII strings and for the console.
inline constexpr char16_t kNarrowMarker = 0xFFF0;
inline constexpr char16_t kWideMarker = 0xFFF1;
constexpr bool IsWidthMarker(char16_t character) { return character == kNarrowMarker || character == kWideMarker; }

int TextCells(std::u16string_view text);
int WidestLineCells(std::u16string_view text);

/// How many leading characters fit in `width` cells. A colour sequence is never cut in two.
size_t CountFittingChars(std::u16string_view text, int width);
std::u16string_view FitText(std::u16string_view text, int width);

/// The text itself when it fits, else as much as leaves room for a closing "...".
std::u16string Ellipsize(std::u16string_view text, int width);

/// Cuts at CR, LF and CR LF. A break at the very end opens no further line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

/// Breaks lines at blanks, and words that are too long wherever they must. The colour in force at a break is repeated
/// at the start of the next line.
std::vector<std::u16string> WrapText(std::u16string_view text, int width);

}  // namespace ovani
