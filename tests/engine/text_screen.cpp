/*
 * Starts the text screen on the fake console, paints a known background, and reads the console
 * back as text and attributes that tests can compare.
 */
#include "tests/engine/text_screen.h"

#include <stdexcept>

#include "engine/hii/protocols.h"
#include "engine/text/draw.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani::test {

void StartTextScreen(fake::Firmware& firmware) {
    // Skipped once the engine has a handle, so a test may start the screen again to get an empty
    // one.
    if (!EngineHiiHandle() && Failed(RegisterEngineStrings(firmware.image))) throw std::runtime_error("no strings");
    ScreenCreateBuffers();
    ScreenSelectTextMode();
}

void DrawBackdrop() {
    for (int row = 0; row < ScreenRows(); ++row) {
        // The attributes run from 1 to 6 and then repeat, so row 0 and row 6 match but
        // neighbouring rows differ.
        ScreenWriteRepeated(0, row, ScreenColumns(), u'.', static_cast<TextAttribute>(1 + row % 6));
    }
    ScreenFlush();
}

std::string ConsoleContents(const fake::TextConsole& console) {
    std::string contents = console.Text();
    for (size_t row = 0; row < console.Rows(); ++row) {
        contents += '\n';
        for (size_t column = 0; column < console.Columns(); ++column) {
            contents += Format("%02x", console.At(column, row).attribute);
        }
    }
    return contents;
}

std::string ConsoleArea(const fake::TextConsole& console, size_t column, size_t row, size_t width, size_t height) {
    std::u16string text;
    for (size_t y = row; y < row + height; ++y) {
        for (size_t x = column; x < column + width; ++x) {
            // A cell holding character zero adds nothing, so a line can come out shorter than the
            // width asked for.
            if (const char16_t character = console.At(x, y).character) text += character;
        }
        text += u'\n';
    }
    return ToUtf8(text);
}

uint8_t ColorsOf(const fake::TextConsole& console, std::u16string_view text) {
    const std::optional<fake::CellPosition> cell = console.Find(text);
    if (!cell) throw std::runtime_error("\"" + ToUtf8(text) + "\" is not on the screen:\n" + console.Text());
    return console.At(cell->column, cell->row).attribute;
}

}  // namespace ovani::test
