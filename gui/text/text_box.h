// The text widget: every label, title and value is one of these. The text has the foreground colour of its view until
// a colour sequence in it chooses another, and a glow behind it while the view's glow is on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/text/font_table.h"
#include "gui/text/text_layout.h"
#include "gui/view/gui_object.h"

namespace ovani {

struct TextStyle {
    int fontSize = 18;  // pixels
    FontKey font{};
    Alignment horizontalAlignment = Alignment::Start;
    Alignment verticalAlignment = Alignment::Center;
    int horizontalMargin = 0;
    int verticalMargin = 0;
    int xOffset = 0;     // moves the text to the right
    int rightInset = 0;  // narrows it
    bool multiLine = true;
    bool wordBreak = true;  // else a line breaks at any character
    float lineSpacingFactor = 1;
    float lineSpacingExtra = 4;
    int glowSize = 4;
    Color glowColor = kit2d::kBlack;
    int blurRadius = 0;  // softens the text itself, in the view's blur style
};

class CTextBox final : public CGuiObject {
public:
    static constexpr ControlClassId kClassId{u"CTextBox"};

    explicit CTextBox(CView* parent, const TextStyle& style = {});
    ~CTextBox() override;

    // For a box that may show a login name or the like: each text it held is zeroed before its room is freed or reused.
    void KeepTextSecret() { secret_ = true; }

    const TextStyle& GetStyle() const { return style_; }
    // For changing the style: `box->Style().fontSize = 20`. The box repaints, but is resized only by SetText.
    TextStyle& Style();

    // Copies the text, and sizes the view to it when the view has auto size, auto height or auto width.
    void SetText(std::u16string_view text);
    const std::u16string& GetText() const { return source_; }
    // Without the colour sequences.
    const std::u16string& GetDisplayText() const { return text_.display; }

    // A position in the display text, or none to hide the caret.
    void SetCaret(std::optional<size_t> position);

    // The lines as they are drawn at the view's present size, in the view's coordinates.
    TextLayout GetLayout() const;

    void PaintContent(kit2d::Canvas& canvas) override;
    bool PaintsContent() const override { return !text_.display.empty() || caret_; }

private:
    TextFormat Format(int width, int height) const;
    void FitViewToText();
    void WipeText();

    TextStyle style_;
    std::u16string source_;
    ColoredText text_;
    std::optional<size_t> caret_;
    bool secret_ = false;
};

}  // namespace ovani
