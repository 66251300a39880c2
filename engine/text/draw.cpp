#include "engine/text/draw.h"

#include <algorithm>

#include "engine/text/color_sequence.h"
#include "engine/text/layout.h"

namespace ovani {
namespace {

constexpr int kShadowColumns = 2;
constexpr int kShadowRows = 1;
constexpr TextAttribute kShadowAttribute = paper::kBlack;

bool IsOnScreen(int column, int row) { return CellArea{0, 0, ScreenColumns(), ScreenRows()}.Contains({column, row}); }

void ColorCell(int column, int row, TextAttribute attribute) {
    if (attribute != kKeepAttribute && IsOnScreen(column, row))
        ScreenWorkingBuffer()[row][column].attribute = attribute;
}

void DrawRule(int column, int row, int width, char16_t leftEnd, char16_t rightEnd) {
    ScreenWriteRepeated(column, row, width, glyph::kHorizontal, kKeepAttribute);
    ScreenWriteChar(column, row, leftEnd, kKeepAttribute);
    ScreenWriteChar(column + width - 1, row, rightEnd, kKeepAttribute);
}

}  // namespace

void ScreenWriteChar(int column, int row, char16_t character, TextAttribute attribute) {
    if (!IsOnScreen(column, row)) return;
    ScreenWorkingBuffer()[row][column].character = character;
    ColorCell(column, row, attribute);
    if (IsWideGlyph(character)) ColorCell(column + 1, row, attribute);
    ScreenMarkRowsDirty(row, row);
}

void ScreenWriteRepeated(int column, int row, int count, char16_t character, TextAttribute attribute) {
    for (int i = 0; i < count; ++i) ScreenWriteChar(column + i, row, character, attribute);
}

void ScreenWriteText(int column, int row, std::u16string_view text, TextAttribute attribute) {
    if (column >= ScreenColumns()) return;
    TextAttribute current = attribute;
    while (!text.empty() && row < ScreenRows()) {
        if (const auto sequence = ParseColorSequence(text)) {
            current = sequence->AppliedTo(attribute);
            text.remove_prefix(sequence->length);
            continue;
        }
        const char16_t character = text.front();
        text.remove_prefix(1);
        if (IsWidthMarker(character)) continue;

        const int cells = GlyphCells(character);
        if (column + cells > ScreenColumns()) {
            column = 0;
            ++row;
        }
        ScreenWriteChar(column, row, character, current == kKeepAttribute ? attribute : current);
        column += cells;
    }
}

void ScreenWriteAligned(int left, int right, int row, TextAlignment alignment, std::u16string_view text,
                        TextAttribute attribute) {
    const int spare = std::max(right - left - TextCells(text), 0);
    if (alignment == TextAlignment::Center) {
        ScreenWriteText(left + spare / 2, row, FitText(text, right - left), attribute);
    } else {
        ScreenWriteText(alignment == TextAlignment::Right ? left + spare : left, row, text, attribute);
    }
}

void ScreenWriteWrapped(CellArea area, std::u16string_view text, TextAttribute attribute) {
    const std::vector<std::u16string> lines = WrapText(text, area.width);
    size_t next = 0;
    for (int row = area.row; row < area.Bottom() && next < lines.size(); ++row) {
        ScreenWriteText(area.column, row, lines[next++], attribute);
        // Two line ends in a row count as one.
        if (next < lines.size() && lines[next].empty()) ++next;
    }
}

void ScreenFillArea(CellArea area, TextAttribute attribute) {
    area = area.ClippedTo(ScreenColumns() - 1, ScreenRows() - 1);
    if (area.width == 0) return;
    for (int row = area.row; row < area.Bottom(); ++row) {
        ScreenRow& cells = ScreenWorkingBuffer()[row];
        if (area.column > 0 && IsWideGlyph(cells[area.column - 1].character)) cells[area.column - 1].character = u' ';
        std::fill_n(cells.begin() + area.column, area.width, ScreenCell{u' ', attribute});
        ScreenMarkRowsDirty(row, row);
    }
}

void ScreenDrawBox(CellArea area) {
    if (area.width <= 0 || area.height <= 0) return;
    for (int row = area.row + 1; row < area.Bottom() - 1; ++row) {
        ScreenWriteChar(area.column, row, glyph::kVertical, kKeepAttribute);
        ScreenWriteChar(area.Right() - 1, row, glyph::kVertical, kKeepAttribute);
    }
    DrawRule(area.column, area.row, area.width, glyph::kTopLeft, glyph::kTopRight);
    DrawRule(area.column, area.Bottom() - 1, area.width, glyph::kBottomLeft, glyph::kBottomRight);
}

void ScreenDrawDivider(int column, int row, int width) {
    DrawRule(column, row, width, glyph::kLeftJunction, glyph::kRightJunction);
}

void ScreenDrawFrame(CellArea area, TextAttribute attribute, FrameStyle style) {
    if (style.shadow) {
        ScreenFillArea({area.column + kShadowColumns, area.row + kShadowRows, area.width, area.height},
                       kShadowAttribute);
    }
    ScreenFillArea(area, attribute);
    if (style.border) ScreenDrawBox(area);
}

CellArea FrameFootprint(CellArea area) {
    return {area.column - 1, area.row, 1 + area.width + kShadowColumns, area.height + kShadowRows};
}

}  // namespace ovani
