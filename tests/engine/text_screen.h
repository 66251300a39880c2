// The text screen on the fake's console.
#pragma once

#include <string>

#include "tests/fake/firmware.h"

namespace ovani::test {

/// Registers the engine's strings, and gives the screen and the console 100 columns and 31 rows.
void StartTextScreen(fake::Firmware& firmware);

/// Fills the screen with text in changing colours, so that whatever a box fails to put back shows.
void DrawBackdrop();

/// Every character and colour of the console, to compare with an earlier or later state.
std::string ConsoleContents(const fake::TextConsole& console);

/// A part of the console in UTF-8, each row followed by a line feed.
std::string ConsoleArea(const fake::TextConsole& console, size_t column, size_t row, size_t width, size_t height);

/// The attribute of the cell in which `text` begins. Throws when the console does not show it.
uint8_t ColorsOf(const fake::TextConsole& console, std::u16string_view text);

}  // namespace ovani::test
