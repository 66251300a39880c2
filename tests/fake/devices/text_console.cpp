/*
 * Simulates a text screen as a flat vector of cells that the program under test writes through the
 * firmware's protocol tables and a test reads back by row or by search. The tables lead to the
 * private methods through thunks. Cursor and attribute live in the public `mode`, which the
 * program sees through the protocol too, while the number of rows follows from the size of the
 * vector and the width. Text goes from OutputString to Put and LineFeed, which wrap and scroll so
 * that the cursor stays inside the grid.
 */
#include "tests/fake/devices/text_console.h"

#include "platform/base/strings.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

struct ModeSize {
    size_t columns;
    size_t rows;
};
// The index is the mode number. The zero entry is a gap that QueryMode refuses, although `maxMode`
// counts it, so a program has to cope with a missing mode between good ones.
constexpr ModeSize kModes[] = {{80, 25}, {0, 0}, {100, 31}, {128, 40}};

// The cursor steps by two cells only between these two marks, however wide the glyphs are.
constexpr char16_t kNarrowMark = 0xFFF0;
constexpr char16_t kWideMark = 0xFFF1;

}  // namespace

TextConsole::TextConsole() {
    output.Reset = Thunk<&TextConsole::Reset>::Member;
    output.OutputString = Thunk<&TextConsole::OutputString>::Member;
    output.TestString = Thunk<&TextConsole::TestString>::Member;
    output.QueryMode = Thunk<&TextConsole::QueryMode>::Member;
    output.SetMode = Thunk<&TextConsole::SetMode>::Member;
    output.SetAttribute = Thunk<&TextConsole::SetAttribute>::Member;
    output.ClearScreen = Thunk<&TextConsole::ClearScreen>::Member;
    output.SetCursorPosition = Thunk<&TextConsole::SetCursorPosition>::Member;
    output.EnableCursor = Thunk<&TextConsole::EnableCursor>::Member;
    // The protocol points into this object, which therefore has to stay at its address.
    output.mode = &mode;
    control.GetMode = Thunk<&TextConsole::GetScreenMode>::Member;
    control.SetMode = Thunk<&TextConsole::SetScreenMode>::Member;
    control.LockStdIn = Thunk<&TextConsole::LockInput>::Member;
    mode.maxMode = std::size(kModes);
    // Gives the grid its first size. Until then `columns_` is 0 and Rows() would divide by it.
    Reset(false);
}

std::u16string TextConsole::Row(size_t row) const {
    std::u16string text;
    for (size_t column = 0; column < columns_; ++column) {
        // The right half of a wide character holds 0 and is left out, so an index into the result
        // can be smaller than the column.
        if (const char16_t character = At(column, row).character) text += character;
    }
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(u' ') + 1);
    return text;
}

std::string TextConsole::Text() const {
    std::string text;
    for (size_t row = 0; row < Rows(); ++row) text += ToUtf8(Row(row)) + '\n';
    return text;
}

std::optional<CellPosition> TextConsole::Find(std::u16string_view text) const {
    for (size_t row = 0; row < Rows(); ++row) {
        // Row() drops trailing blanks; the padding lets a text that itself ends in blanks match at
        // the end of a row.
        size_t before = (Row(row) + std::u16string(text.size(), u' ')).find(text);
        if (before == std::u16string::npos) continue;
        for (size_t column = 0; column < columns_; ++column) {
            // Turns the index in the row's text into a column by counting cells that hold a
            // character. With a wide character in columns 0 and 1 and "A" behind it, "A" has index
            // 1 and is found in column 2.
            if (At(column, row).character != 0 && before-- == 0) return CellPosition{column, row};
        }
    }
    return std::nullopt;
}

Status TextConsole::Reset(bool) {
    // Set before the mode, because clearing the screen fills it with the current attribute.
    mode.attribute = efi::kLightGray;
    return SetMode(0);
}

Status TextConsole::OutputString(const char16_t* text) {
    ++outputCalls;
    transcript += text;
    // Starts narrow in each call: a wide mark does not carry over to the next string.
    bool wide = false;
    for (const char16_t character : std::u16string_view(text)) {
        if (character == kNarrowMark || character == kWideMark) {
            wide = character == kWideMark;
        } else if (character == u'\r') {
            mode.cursorColumn = 0;
        } else if (character == u'\n') {
            // Keeps the column, so a new line from the left edge takes "\r\n".
            LineFeed();
        } else if (character == u'\b') {
            // Steps back one cell and blanks it, but not past the left edge to the row above.
            if (mode.cursorColumn > 0) cells_[mode.cursorRow * columns_ + --mode.cursorColumn] = Blank();
        } else {
            Put(character, wide);
        }
    }
    return Status::Success;
}

void TextConsole::Put(char16_t character, bool wide) {
    const auto wrapUnlessRoomFor = [this](size_t cells) {
        if (mode.cursorColumn + cells <= columns_) return;
        mode.cursorColumn = 0;
        LineFeed();
    };
    // A wide character is not split. At column 79 of 80 it would need 81 cells, so it goes to the
    // start of the next row and the last cell stays as it was.
    wrapUnlessRoomFor(wide ? 2 : 1);
    cells_[mode.cursorRow * columns_ + mode.cursorColumn++] = {character, Blank().attribute};
    if (wide) cells_[mode.cursorRow * columns_ + mode.cursorColumn++] = {0, Blank().attribute};
    // At once, so that writing the bottom right cell scrolls the screen.
    wrapUnlessRoomFor(1);
}

void TextConsole::LineFeed() {
    if (static_cast<size_t>(mode.cursorRow) + 1 < Rows()) {
        ++mode.cursorRow;
        return;
    }
    // On the bottom row the cursor stays and the cells move: the top row goes and a blank one in
    // the current attribute comes in, which leaves the size, and so Rows(), the same.
    cells_.erase(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(columns_));
    cells_.insert(cells_.end(), columns_, Blank());
    ++scrolls;
}

Status TextConsole::TestString(const char16_t* text) {
    for (const char16_t character : std::u16string_view(text)) {
        if (Current().font.GlyphWidth(character) == 0) return Status::Unsupported;
    }
    return Status::Success;
}

Status TextConsole::QueryMode(size_t number, size_t* columns, size_t* rows) {
    if (number >= std::size(kModes) || kModes[number].columns == 0) return Status::Unsupported;
    *columns = kModes[number].columns;
    *rows = kModes[number].rows;
    return Status::Success;
}

Status TextConsole::SetMode(size_t number) {
    size_t rows = 0;
    // QueryMode writes its results only for a mode it accepts, so a refused number leaves
    // `columns_` and the screen untouched.
    RETURN_IF_FAILED(QueryMode(number, &columns_, &rows));
    mode.mode = static_cast<int32_t>(number);
    // Has to come before ClearScreen, which fills as many cells as there are and checks the cursor
    // against the new size.
    cells_.resize(columns_ * rows);
    return ClearScreen();
}

Status TextConsole::SetAttribute(size_t attribute) {
    // Four bits of foreground and three of background; a larger value is refused and the old
    // attribute stays.
    if (attribute > 0x7F) return Status::Unsupported;
    mode.attribute = static_cast<int32_t>(attribute);
    return Status::Success;
}

Status TextConsole::ClearScreen() {
    cells_.assign(cells_.size(), Blank());
    return SetCursorPosition(0, 0);
}

Status TextConsole::SetCursorPosition(size_t column, size_t row) {
    if (column >= columns_ || row >= Rows()) return Status::Unsupported;
    mode.cursorColumn = static_cast<int32_t>(column);
    mode.cursorRow = static_cast<int32_t>(row);
    return Status::Success;
}

Status TextConsole::EnableCursor(bool visible) {
    mode.cursorVisible = visible;
    return Status::Success;
}

Status TextConsole::GetScreenMode(efi::ScreenMode* current, bool* graphicsExists, bool* inputLocked) {
    if (current) *current = screenMode;
    if (graphicsExists) *graphicsExists = true;
    if (inputLocked) *inputLocked = Current().keyboard.IsLocked();
    return Status::Success;
}

Status TextConsole::SetScreenMode(efi::ScreenMode wanted) {
    screenMode = wanted;
    return Status::Success;
}

Status TextConsole::LockInput(const char16_t* passPhrase) { return Current().keyboard.ToggleLock(ViewOf(passPhrase)); }

}  // namespace ovani::fake
