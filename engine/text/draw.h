// Text, fills and frames in the working buffer of the text screen. Everything is clipped to the live size and marks
// the rows it touches dirty; nothing flushes.
#pragma once

#include <string_view>

#include "engine/text/screen.h"

namespace ovani {

namespace glyph {
inline constexpr char16_t kHorizontal = u'─';
inline constexpr char16_t kVertical = u'│';
inline constexpr char16_t kTopLeft = u'┌';
inline constexpr char16_t kTopRight = u'┐';
inline constexpr char16_t kBottomLeft = u'└';
inline constexpr char16_t kBottomRight = u'┘';
inline constexpr char16_t kLeftJunction = u'├';
inline constexpr char16_t kRightJunction = u'┤';
inline constexpr char16_t kFullBlock = u'█';
inline constexpr char16_t kLightShade = u'░';
inline constexpr char16_t kTriangleUp = u'▲';
inline constexpr char16_t kTriangleDown = u'▼';
}  // namespace glyph

enum class TextAlignment : uint8_t { Center = 0, Left = 1, Right = 2 };

/// Obeys colour sequences, and goes on in the next row when it passes the end of one.
void ScreenWriteText(int column, int row, std::u16string_view text, TextAttribute attribute);

/// Between the columns `left` and `right`, the latter excluded.
void ScreenWriteAligned(int left, int right, int row, TextAlignment alignment, std::u16string_view text,
                        TextAttribute attribute);

/// Wrapped to the area's width, as many lines as it has rows.
void ScreenWriteWrapped(CellArea area, std::u16string_view text, TextAttribute attribute);

void ScreenWriteChar(int column, int row, char16_t character, TextAttribute attribute = kHighlightAttribute);
void ScreenWriteRepeated(int column, int row, int count, char16_t character, TextAttribute attribute);

/// Leaves the last row and the last column of the screen alone.
void ScreenFillArea(CellArea area, TextAttribute attribute);

/// Lines take the colours of the cells they are drawn on.
void ScreenDrawBox(CellArea area);
void ScreenDrawDivider(int column, int row, int width);

struct FrameStyle {
    bool border = false;
    bool shadow = false;
};

void ScreenDrawFrame(CellArea area, TextAttribute attribute, FrameStyle style);

/// All that drawing a frame can change: the frame, its shadow, and wide glyphs that its left edge cuts.
CellArea FrameFootprint(CellArea area);

}  // namespace ovani
