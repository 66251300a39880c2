// The text screen. Drawing changes a working buffer and marks its rows dirty; only ScreenFlush talks to the console,
// and it sends what differs from a shadow of what the console already shows.
#pragma once

#include <array>
#include <memory>

#include "engine/text/attribute.h"
#include "platform/uefi/types.h"

namespace ovani {

inline constexpr int kMaxScreenColumns = 100;
inline constexpr int kMaxScreenRows = 31;
/// What every console can show.
inline constexpr int kFallbackScreenColumns = 80;
inline constexpr int kFallbackScreenRows = 24;

struct CellPosition {
    int column = 0;
    int row = 0;

    bool operator==(const CellPosition&) const = default;
};

struct CellArea {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;

    /// Both lie just outside the area.
    constexpr int Right() const { return column + width; }
    constexpr int Bottom() const { return row + height; }

    constexpr bool Contains(CellPosition cell) const {
        return cell.column >= column && cell.column < Right() && cell.row >= row && cell.row < Bottom();
    }
    CellArea ClippedTo(int columnLimit, int rowLimit) const;
};

/// A wide glyph stands in one cell and covers the next, whatever that holds.
struct ScreenCell {
    char16_t character = u' ';
    TextAttribute attribute = kPlainAttribute;

    bool operator==(const ScreenCell&) const = default;
};

/// Rows keep their full length whatever the text mode, so that a change of size moves no text.
using ScreenRow = std::array<ScreenCell, kMaxScreenColumns>;
using ScreenBuffer = std::array<ScreenRow, kMaxScreenRows>;

/// The live size, which every layout follows. It starts as the largest.
int ScreenColumns();
int ScreenRows();
void ScreenSetSize(int columns, int rows);

/// Whoever changes cells directly marks their rows dirty.
ScreenBuffer& ScreenWorkingBuffer();
void ScreenMarkRowsDirty(int first, int last);
void ScreenFlush();

/// Starts over: a blank working buffer, and nothing known of the console.
void ScreenCreateBuffers();
void ScreenResetBuffer();

/// Blanks the working buffer and the console.
void ScreenClear();

/// Clears the console and hides its cursor, but keeps the working buffer: the next flush draws all of it.
void ScreenClearConsole(TextAttribute attribute);

/// Fills the graphics frame, if there is one, with black.
void ScreenClearGraphics();

/// To be called when somebody else has written to the console: the next flush draws everything.
void ScreenInvalidate();

/// Switches the console to the mode of the live size. Without such a mode, both fall back to the smallest size.
Status ScreenSelectTextMode();

/// Shows the console's cursor at a cell until the next flush that writes something.
void ScreenShowCursor(CellPosition cell, TextAttribute attribute);
void ScreenHideCursor();

using ScreenSnapshot = std::unique_ptr<const ScreenBuffer>;

ScreenSnapshot ScreenSnapshotSave();

/// Puts the snapshot back and writes every cell to the console again. An empty snapshot changes nothing.
void ScreenSnapshotRestore(ScreenSnapshot snapshot);

/// Puts back one area only, and leaves the flush to the caller.
void ScreenSnapshotRestoreArea(const ScreenBuffer& snapshot, CellArea area);

}  // namespace ovani
