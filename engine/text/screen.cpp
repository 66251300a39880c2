#include "engine/text/screen.h"

#include <algorithm>

#include "engine/text/console_writer.h"
#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/graphics_output.h"

namespace ovani {
namespace {

// Stands in the shadow where the console's content is not known. No drawn cell equals it.
constexpr ScreenCell kUnknownCell{0, 0};

int columns = kMaxScreenColumns;
int rows = kMaxScreenRows;
ScreenBuffer working;
std::array<bool, kMaxScreenRows> rowIsDirty;

// Rows that are not known are kept apart, so that the shadow needs no start-up.
ScreenBuffer shadow;
std::array<bool, kMaxScreenRows> rowIsKnown;

void ForgetConsole() { rowIsKnown.fill(false); }

size_t FindTextMode(efi::SimpleTextOutputProtocol& console) {
    const size_t modeCount = static_cast<size_t>(std::max(console.mode->maxMode, 0));
    for (size_t mode = 0; mode < modeCount; ++mode) {
        size_t modeColumns = 0;
        size_t modeRows = 0;
        if (Failed(console.QueryMode(&console, mode, &modeColumns, &modeRows))) continue;
        if (modeColumns == static_cast<size_t>(columns) && modeRows == static_cast<size_t>(rows)) return mode;
    }
    return modeCount;
}

}  // namespace

CellArea CellArea::ClippedTo(int columnLimit, int rowLimit) const {
    const int left = std::max(column, 0);
    const int top = std::max(row, 0);
    return {left, top, std::max(std::min(Right(), columnLimit) - left, 0),
            std::max(std::min(Bottom(), rowLimit) - top, 0)};
}

int ScreenColumns() { return columns; }
int ScreenRows() { return rows; }

void ScreenSetSize(int newColumns, int newRows) {
    newColumns = std::clamp(newColumns, 1, kMaxScreenColumns);
    newRows = std::clamp(newRows, 1, kMaxScreenRows);
    if (newColumns != columns || newRows != rows) ForgetConsole();
    columns = newColumns;
    rows = newRows;
}

ScreenBuffer& ScreenWorkingBuffer() { return working; }

void ScreenMarkRowsDirty(int first, int last) {
    for (int row = std::max(first, 0); row <= std::min(last, kMaxScreenRows - 1); ++row) rowIsDirty[row] = true;
}

void ScreenFlush() {
    if (!System().conOut) return;
    // The timer of an information box flushes too, and must not move the cursor between two calls of this flush.
    const RaisedTpl noTimers(efi::Tpl::Callback);
    ConsoleWriter writer(*System().conOut);
    for (int row = 0; row < rows; ++row) {
        if (!rowIsDirty[row]) continue;
        if (!rowIsKnown[row]) shadow[row].fill(kUnknownCell);
        // Writing the bottom right cell would scroll the console.
        writer.UpdateRow(row, working[row], shadow[row], row == rows - 1 ? columns - 1 : columns);
        shadow[row] = working[row];
        rowIsKnown[row] = true;
    }
    rowIsDirty.fill(false);
}

void ScreenCreateBuffers() {
    ScreenResetBuffer();
    ForgetConsole();
}

void ScreenResetBuffer() { working.fill(ScreenRow{}); }

void ScreenClear() {
    ScreenResetBuffer();
    ScreenClearConsole(kPlainAttribute);
}

void ScreenClearConsole(TextAttribute attribute) {
    if (efi::SimpleTextOutputProtocol* console = System().conOut) {
        console->EnableCursor(console, false);
        console->SetAttribute(console, attribute);
        console->ClearScreen(console);
    }
    ScreenInvalidate();
}

void ScreenClearGraphics() {
    auto* graphics = LocateProtocol<efi::GraphicsOutputProtocol>();
    if (!graphics) return;
    efi::BltPixel black{};
    graphics->Blt(graphics, &black, efi::BltOperation::VideoFill, 0, 0, 0, 0,
                  graphics->mode->info->horizontalResolution, graphics->mode->info->verticalResolution, 0);
    ForgetConsole();
}

void ScreenInvalidate() {
    ForgetConsole();
    rowIsDirty.fill(true);
}

Status ScreenSelectTextMode() {
    efi::SimpleTextOutputProtocol* console = System().conOut;
    if (!console) return Status::Success;
    console->Reset(console, false);
    ForgetConsole();
    if (Succeeded(console->SetMode(console, FindTextMode(*console)))) return Status::Success;
    ScreenSetSize(kFallbackScreenColumns, kFallbackScreenRows);
    return console->SetMode(console, 0);
}

void ScreenShowCursor(CellPosition cell, TextAttribute attribute) {
    efi::SimpleTextOutputProtocol* console = System().conOut;
    if (!console) return;
    console->SetAttribute(console, attribute);
    console->SetCursorPosition(console, cell.column, cell.row);
    console->EnableCursor(console, true);
}

void ScreenHideCursor() {
    if (efi::SimpleTextOutputProtocol* console = System().conOut) console->EnableCursor(console, false);
}

ScreenSnapshot ScreenSnapshotSave() { return std::make_unique<const ScreenBuffer>(working); }

void ScreenSnapshotRestore(ScreenSnapshot snapshot) {
    if (!snapshot) return;
    working = *snapshot;
    ScreenInvalidate();
    ScreenFlush();
}

void ScreenSnapshotRestoreArea(const ScreenBuffer& snapshot, CellArea area) {
    area = area.ClippedTo(kMaxScreenColumns, kMaxScreenRows);
    for (int row = area.row; row < area.Bottom(); ++row) {
        for (int column = area.column; column < area.Right(); ++column) working[row][column] = snapshot[row][column];
        rowIsDirty[row] = true;
    }
}

}  // namespace ovani
