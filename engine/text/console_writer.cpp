#include "engine/text/console_writer.h"

#include <algorithm>

#include "engine/hii/glyphs.h"
#include "engine/text/layout.h"

namespace ovani {
namespace {

// Up to this many unchanged cells are written again rather than skipped with a cursor move.
constexpr int kLongestRewrittenGap = 10;

// The cells [begin, end) of a row.
struct Run {
    int begin;
    int end;
};

int NextGlyph(const ScreenRow& cells, int column) { return column + GlyphCells(cells[column].character); }

Run RunOfOneAttribute(const ScreenRow& cells, int begin, int columns) {
    int end = begin;
    while (end < columns && cells[end].attribute == cells[begin].attribute) end = NextGlyph(cells, end);
    return {begin, std::min(end, columns)};
}

// Which cells of a row begin a glyph, rather than lying under the second half of a wide one.
using GlyphStarts = std::array<bool, kMaxScreenColumns>;

GlyphStarts FindGlyphStarts(const ScreenRow& cells, int columns) {
    GlyphStarts starts{};
    for (int column = 0; column < columns; column = NextGlyph(cells, column)) starts[column] = true;
    return starts;
}

// The part of a run that is worth writing, if any.
std::optional<Run> ChangedPart(Run run, const ScreenRow& wanted, const ScreenRow& shown,
                               const GlyphStarts& shownStarts) {
    if (run.end - run.begin <= kLongestRewrittenGap) return run;

    std::optional<int> first;
    int last = 0;
    for (int column = run.begin; column < run.end; column = NextGlyph(wanted, column)) {
        if (wanted[column] == shown[column] && shownStarts[column]) continue;
        if (wanted[column].attribute != shown[column].attribute) return run;
        first = first.value_or(column);
        last = column;
    }
    if (!first) return std::nullopt;
    return Run{*first - run.begin > kLongestRewrittenGap ? *first : run.begin,
               run.end - last > kLongestRewrittenGap ? NextGlyph(wanted, last) : run.end};
}

std::u16string ConsoleText(const ScreenRow& cells, Run run) {
    std::u16string text;
    bool wide = false;
    for (int column = run.begin; column < run.end; column = NextGlyph(cells, column)) {
        // A control character, or a wide glyph hanging over the edge, would move the cursor or scroll the console.
        const bool printable = cells[column].character >= u' ' && NextGlyph(cells, column) <= run.end;
        const char16_t character = printable ? cells[column].character : u' ';
        if (wide != IsWideGlyph(character)) {
            wide = !wide;
            text += wide ? kWideMarker : kNarrowMarker;
        }
        // A console leaves out a character that it has no glyph for, which would shift the rest of the row.
        text += character <= u'~' || HasGlyph(character) ? character : u'?';
    }
    if (wide) text += kNarrowMarker;
    return text;
}

}  // namespace

void ConsoleWriter::UpdateRow(int row, const ScreenRow& wanted, const ScreenRow& shown, int columns) {
    if (std::equal(wanted.begin(), wanted.begin() + columns, shown.begin())) return;

    const GlyphStarts shownStarts = FindGlyphStarts(shown, columns);
    for (int column = 0; column < columns;) {
        const Run run = RunOfOneAttribute(wanted, column, columns);
        if (const auto part = ChangedPart(run, wanted, shown, shownStarts)) Write(row, wanted, part->begin, part->end);
        column = run.end;
    }
}

void ConsoleWriter::Write(int row, const ScreenRow& cells, int begin, int end) {
    const std::u16string line = ConsoleText(cells, {begin, end});
    if (!attribute_) console_.EnableCursor(&console_, false);
    if (attribute_ != cells[begin].attribute) {
        attribute_ = cells[begin].attribute;
        console_.SetAttribute(&console_, *attribute_);
    }
    if (cursor_ != CellPosition{begin, row}) console_.SetCursorPosition(&console_, begin, row);
    console_.OutputString(&console_, line.c_str());

    // Consoles disagree on how far a wide glyph moves the cursor.
    const bool allNarrow = line.find(kWideMarker) == line.npos;
    cursor_ = allNarrow ? std::optional(CellPosition{end, row}) : std::nullopt;
}

}  // namespace ovani
