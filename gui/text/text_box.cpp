#include "gui/text/text_box.h"

#include "kit2d/canvas.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

// Room for the descenders of the last line in a box that sizes itself.
constexpr int kAutoHeightExtra = 4;
// The glow's radius, and its shift to the right and down, are this much less than its size.
constexpr int kGlowSizeToRadius = 2;

}  // namespace

CTextBox::CTextBox(CView* parent, const TextStyle& style) : CGuiObject(parent), style_(style) {
    SetClassId(kClassId);
    GetView()->SetDrawsContent(true);
}

CTextBox::~CTextBox() { WipeText(); }

void CTextBox::WipeText() {
    if (!secret_) return;
    Wipe(source_);
    Wipe(text_.display);
}

TextStyle& CTextBox::Style() {
    GetView()->MarkDirty();
    return style_;
}

void CTextBox::SetText(std::u16string_view text) {
    if (text.empty() && source_.empty()) return;
    if (text != source_) {
        WipeText();
        source_ = text;
        text_ = ColoredText::Parse(source_);
        GetView()->MarkDirty();
    }
    FitViewToText();
}

void CTextBox::SetCaret(std::optional<size_t> position) {
    if (std::exchange(caret_, position) != position) GetView()->MarkDirty();
}

TextFormat CTextBox::Format(int width, int height) const {
    const kit2d::Font font = GetFontTable().GetFont(style_.font, style_.fontSize);
    return {
        .font = font,
        .box = IntRect::FromSize(style_.xOffset + style_.horizontalMargin, style_.verticalMargin,
                                 width - 2 * style_.horizontalMargin - style_.rightInset,
                                 height - 2 * style_.verticalMargin),
        .viewWidth = width,
        .horizontal = style_.horizontalAlignment,
        .vertical = style_.verticalAlignment,
        .lineHeight = font.size * style_.lineSpacingFactor + style_.lineSpacingExtra,
        .multiLine = style_.multiLine,
        .wordBreak = style_.wordBreak,
    };
}

TextLayout CTextBox::GetLayout() const { return {text_, Format(GetView()->GetWidth(), GetView()->GetHeight())}; }

void CTextBox::FitViewToText() {
    CView* view = GetView();
    const int glow = view->GetGlow() ? 2 * style_.glowSize : 0;
    const auto neededWidth = [&] {
        return MeasureTextWidth(text_.display, Format(0, 0).font) + 2 * style_.horizontalMargin - style_.rightInset +
               glow;
    };
    const auto neededHeight = [&](int wrapWidth) {
        const float lines = TextLayout(text_, Format(wrapWidth, 0)).MeasureTextHeight();
        return static_cast<int>(lines) + 2 * style_.verticalMargin + kAutoHeightExtra + glow;
    };

    if (view->GetAutoSize()) {
        const int width = neededWidth();
        const int parentWidth = view->GetParent() ? view->GetParent()->GetWidth() : 0;
        view->SetHeight(neededHeight(parentWidth > 0 ? parentWidth : width));
        view->SetWidth(width);
    } else if (view->GetAutoHeight()) {
        view->SetHeight(neededHeight(view->GetWidth()));
    } else if (view->GetAutoWidth()) {
        view->SetWidth(neededWidth());
    }
}

void CTextBox::PaintContent(kit2d::Canvas& canvas) {
    const CView* view = GetView();
    const TextLayout layout = GetLayout();
    if (view->GetGlow()) {
        const auto radius = static_cast<float>(style_.glowSize - kGlowSizeToRadius);
        const kit2d::SavedCanvas saved(canvas);
        canvas.Translate(radius, radius);
        layout.DrawPlain(canvas, {.color = style_.glowColor, .blur = {.radius = radius}});
    }
    const kit2d::Paint paint{.color = view->GetForegroundColor(),
                             .blur = {static_cast<float>(style_.blurRadius), view->GetBlurStyle()}};
    layout.Draw(canvas, paint);
    if (caret_) layout.DrawCaret(canvas, *caret_, paint);
}

}  // namespace ovani
