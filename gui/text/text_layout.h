// Breaks a text into lines, places them in a rectangle and draws them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/view/view.h"
#include "kit2d/paint.h"

namespace ovani {

// A text with its colour sequences taken out. A sequence is ESC [ a ; colour ; b m, where ESC may also be written out
// as backslash x 1 b, and holds for the rest of the text.
struct ColoredText {
    struct ColorChange {
        size_t position;  // in `display`
        Color color;
    };

    static ColoredText Parse(std::u16string_view source);

    std::u16string display;
    std::vector<ColorChange> colors;
};

int MeasureTextWidth(std::u16string_view text, const kit2d::Font& font);
// The length of the first line when lines break anywhere. The character that reaches the width stays on the line.
size_t CountCharsToWidth(std::u16string_view text, const kit2d::Font& font, int width);
// The length of the first line when lines break between words, with the blanks or the line feed that end it.
size_t WrapLineLength(std::u16string_view text, const kit2d::Font& font, int width);

struct TextFormat {
    kit2d::Font font{};
    IntRect box{};      // the text wraps at its width and is aligned within its height
    int viewWidth = 0;  // centred and right-aligned lines are placed within this
    Alignment horizontal = Alignment::Start;
    Alignment vertical = Alignment::Start;
    float lineHeight = 0;
    bool multiLine = true;
    bool wordBreak = true;
};

// Refers to the text, which must outlive it.
class TextLayout {
public:
    // Further lines count in the height but are not drawn.
    static constexpr size_t kMaxLines = 50;

    struct Line {
        size_t start = 0;  // in the display text
        size_t length = 0;
        int x = 0;
        int baseline = 0;
        int width = 0;
    };

    TextLayout(const ColoredText& text, const TextFormat& format);

    // Lines that begin below the box are left out.
    const std::vector<Line>& Lines() const { return lines_; }
    // Of the whole text.
    size_t LineCount() const { return lineCount_; }
    float MeasureTextHeight() const { return static_cast<float>(lineCount_) * format_.lineHeight; }
    // Around the lines.
    IntRect Bounds() const;

    // The paint's font is not used.
    void Draw(kit2d::Canvas& canvas, kit2d::Paint paint) const;
    // The same, all in the paint's colour.
    void DrawPlain(kit2d::Canvas& canvas, kit2d::Paint paint) const;
    void DrawCaret(kit2d::Canvas& canvas, size_t position, const kit2d::Paint& paint) const;

private:
    void BreakLines();
    void PlaceLines();
    int LineX(int width) const;
    std::u16string_view TextOf(const Line& line) const;

    const ColoredText& text_;
    TextFormat format_;
    std::vector<Line> lines_;
    size_t lineCount_ = 0;
};

}  // namespace ovani
