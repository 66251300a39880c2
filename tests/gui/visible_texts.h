// Reads the graphical screen as a user would: which texts can be seen, and where. It works on whatever the toolkit is
// showing, so tests of the whole system use it too.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gui/view/view.h"

namespace ovani::test {

struct VisibleText {
    std::u16string text;  // without colour sequences, and without spaces at either end
    IntRect rect;         // on the screen, around what can be seen of it
    Color color;          // before any colour sequence
    bool whole;           // no line is left out or cut
    bool focused;         // it is a part of the widget that has the focus
    CView* view;

    int CenterX() const { return (rect.left + rect.right) / 2; }
    int CenterY() const { return (rect.top + rect.bottom) / 2; }
};

/// In the order of drawing, so a dialog's texts come after those of the page that shines through its backdrop. A text
/// that is hidden, scrolled away or behind something opaque is not listed.
std::vector<VisibleText> VisibleTexts();

/// The topmost text that is equal to `text`, or that contains it.
std::optional<VisibleText> FindText(std::u16string_view text);
std::optional<VisibleText> FindTextContaining(std::u16string_view part);
/// The nearest text to the right of `prompt` on its line, such as the value of a setting; empty when there is none.
std::u16string TextRightOf(std::u16string_view prompt);
/// The first text of the widget that has the focus; empty when there is none.
std::u16string FocusedText();

/// Whether some text contains `part`. The message lists what is on the screen.
testing::AssertionResult ShowsText(std::u16string_view part);
/// One line a text, with its rectangle.
std::string DescribeScreen();

}  // namespace ovani::test
