#include "engine/text/layout.h"

#include <algorithm>

#include "engine/hii/glyphs.h"
#include "engine/text/color_sequence.h"

namespace ovani {
namespace {

constexpr std::u16string_view kEllipsis = u"...";

// The smallest piece of a text that can stand alone: a character or a whole colour sequence.
struct Unit {
    size_t length;
    int cells;
};

Unit FirstUnit(std::u16string_view text) {
    if (const auto sequence = ParseColorSequence(text)) return {sequence->length, 0};
    return {1, IsWidthMarker(text.front()) ? 0 : GlyphCells(text.front())};
}

// The last blank at or before `end` that stands alone: one inside a colour sequence is none to break at.
size_t LastBlank(std::u16string_view line, size_t end) {
    size_t blank = line.npos;
    for (size_t at = 0; at <= end && at < line.size(); at += FirstUnit(line.substr(at)).length) {
        if (line[at] == u' ') blank = at;
    }
    return blank;
}

// Takes from `line` the piece that goes on one row. Something is always taken, even when nothing fits.
std::u16string_view TakeRow(std::u16string_view& line, int width) {
    size_t length = CountFittingChars(line, width);
    size_t droppedBlanks = 0;
    if (length < line.size()) {
        const size_t blank = LastBlank(line, length);
        if (blank != line.npos && blank > 0) {
            length = blank;
            droppedBlanks = 1;
        } else if (length == 0) {
            length = FirstUnit(line).length;
        }
    }
    const std::u16string_view row = line.substr(0, length);
    line.remove_prefix(length + droppedBlanks);
    return row;
}

}  // namespace

bool IsWideGlyph(char16_t character) { return MeasureStringWidth({&character, 1}) == 2; }

int TextCells(std::u16string_view text) {
    int cells = 0;
    while (!text.empty()) {
        const Unit unit = FirstUnit(text);
        cells += unit.cells;
        text.remove_prefix(unit.length);
    }
    return cells;
}

int WidestLineCells(std::u16string_view text) {
    int widest = 0;
    for (const std::u16string_view line : SplitLines(text)) widest = std::max(widest, TextCells(line));
    return widest;
}

size_t CountFittingChars(std::u16string_view text, int width) {
    size_t count = 0;
    while (count < text.size()) {
        const Unit unit = FirstUnit(text.substr(count));
        if (unit.cells > width) break;
        width -= unit.cells;
        count += unit.length;
    }
    return count;
}

std::u16string_view FitText(std::u16string_view text, int width) {
    return text.substr(0, CountFittingChars(text, width));
}

std::u16string Ellipsize(std::u16string_view text, int width) {
    if (TextCells(text) <= width) return std::u16string(text);
    return std::u16string(FitText(text, width - TextCells(kEllipsis))).append(FitText(kEllipsis, width));
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        lines.push_back(text.substr(0, text.find_first_of(u"\r\n")));
        text.remove_prefix(lines.back().size());
        if (!text.empty()) text.remove_prefix(text.starts_with(u"\r\n") ? 2 : 1);
    }
    return lines;
}

std::vector<std::u16string> WrapText(std::u16string_view text, int width) {
    std::vector<std::u16string> rows;
    std::u16string_view carried;
    for (std::u16string_view line : SplitLines(text)) {
        do {
            const std::u16string_view piece = TakeRow(line, width);
            rows.emplace_back(piece.empty() || ParseColorSequence(piece) ? u"" : carried).append(piece);
            if (const std::u16string_view last = CarryColorSequence(piece); !last.empty()) carried = last;
        } while (!line.empty());
    }
    return rows;
}

}  // namespace ovani
