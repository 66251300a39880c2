// What a user does in the graphical setup, for tests on the fake firmware. What the user sees is read with
// tests/gui/visible_texts.h: ShowsText, TextRightOf, FocusedText.
#pragma once

#include <string>
#include <string_view>

#include "tests/fake/firmware.h"
#include "tests/gui/visible_texts.h"

namespace ovani::test {

// Each step fails the test when its text is not there, and returns once the screen is at rest.

void ClickText(std::u16string_view text);
/// Clicks the value beside a prompt.
void ClickValueOf(std::u16string_view prompt);

/// Clicks a tab of the Advanced-mode frame.
void OpenTab(std::u16string_view title);
/// Moves the focus to the row with that prompt by the arrow keys, scrolling as needed.
void FocusRow(std::u16string_view prompt);
/// FocusRow, then Enter: opens a sub-page or a drop-down, flips a switch, runs an action.
void EnterRow(std::u16string_view prompt);
/// Picks an option of the row's drop-down.
void ChooseOption(std::u16string_view prompt, std::u16string_view option);
/// Replaces the number or text of the row's edit box, and commits it.
void TypeIntoRow(std::u16string_view prompt, std::u16string_view text);

/// The prompt of the question row that has the focus; empty when the focus is elsewhere.
std::u16string FocusedRow();
/// The prompts of the rows of the page on display that are not hidden, whether scrolled into view or not.
std::vector<std::u16string> RowPrompts();
bool IsRowGrayed(std::u16string_view prompt);

/// Lets slides and scrolling end.
void WaitForRest();

/// Writes build/screenshots/NAME.png, to be looked at.
void SaveScreenshot(const std::string& name);

/// Ends setup from the outside, whatever is on the screen and without saving. A test that leaves it open ends so.
void CloseSetup();

}  // namespace ovani::test
