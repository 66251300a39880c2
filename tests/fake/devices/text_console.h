// The text console as a grid of cells that a test can read, and Console Control.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/console_control.h"
#include "platform/uefi/simple_text_output.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

struct Cell {
    char16_t character = u' ';  // 0 in the right half of a wide character
    uint8_t attribute = efi::kLightGray;
};

struct CellPosition {
    size_t column;
    size_t row;
    bool operator==(const CellPosition&) const = default;
};

/// Modes: 0 is 80x25 and is set at first, 1 is not supported, 2 is 100x31, 3 is 128x40.
class TextConsole {
public:
    TextConsole();

    size_t Columns() const { return columns_; }
    size_t Rows() const { return cells_.size() / columns_; }
    const Cell& At(size_t column, size_t row) const { return cells_.at(row * columns_ + column); }
    /// Without trailing blanks.
    std::u16string Row(size_t row) const;
    /// The whole screen in UTF-8, for the message of a failed check.
    std::string Text() const;
    std::optional<CellPosition> Find(std::u16string_view text) const;
    bool Shows(std::u16string_view text) const { return Find(text).has_value(); }
    /// A new graphics mode takes the console back to its first text mode, cleared, whichever it had.
    void FollowGraphicsMode() { static_cast<void>(SetMode(0)); }

    /// Everything that was ever written, and in how many calls.
    std::u16string transcript;
    size_t outputCalls = 0;
    size_t scrolls = 0;

    efi::SimpleTextOutputMode mode{};
    efi::ScreenMode screenMode = efi::ScreenMode::Text;
    Bound<efi::SimpleTextOutputProtocol, TextConsole> output{this};
    Bound<efi::ConsoleControlProtocol, TextConsole> control{this};

private:
    Status Reset(bool extendedVerification);
    Status OutputString(const char16_t* text);
    Status TestString(const char16_t* text);
    Status QueryMode(size_t number, size_t* columns, size_t* rows);
    Status SetMode(size_t number);
    Status SetAttribute(size_t attribute);
    Status ClearScreen();
    Status SetCursorPosition(size_t column, size_t row);
    Status EnableCursor(bool visible);
    Status GetScreenMode(efi::ScreenMode* current, bool* graphicsExists, bool* inputLocked);
    Status SetScreenMode(efi::ScreenMode wanted);
    Status LockInput(const char16_t* passPhrase);

    Cell Blank() const { return {u' ', static_cast<uint8_t>(mode.attribute)}; }
    void Put(char16_t character, bool wide);
    void LineFeed();

    size_t columns_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace ovani::fake
