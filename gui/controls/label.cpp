#include "gui/controls/label.h"

#include "gui/core/scale.h"
#include "gui/text/text_box.h"

namespace ovani {

CLabel::CLabel(CView* parent)
    : CInteractiveControl(parent),
      textBox_(CreateWidget<CTextBox>(
          GetContentView(), TextStyle{.fontSize = ScaleY(kDefaultFontSize), .verticalAlignment = Alignment::Start})) {
    CView& text = *textBox_->GetView();
    text.SetAutoHeight(true);
    text.SetWidth(kDefaultTextWidth);
    text.SetForegroundColor(GetStyle().text.normal);
}

void CLabel::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    attributes.Read(Attribute::TextAlign, textBox_->Style().horizontalAlignment);
    attributes.Read(Attribute::TextAlignY, textBox_->Style().verticalAlignment);
    attributes.Read(Attribute::FixedHeight, fixedHeight_);
    ApplyFont(*textBox_);

    CView& text = *textBox_->GetView();
    ShowBackground(&text, GetStyle().background.normal);
    AdoptViewBackground();
    text.SetAutoHeight(GetView()->GetAutoHeight());
    text.SetAutoWidth(GetView()->GetAutoWidth());
    if (!text.GetAutoHeight()) fixedHeight_ = GetView()->GetHeight();
}

void CLabel::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    if (const auto text = SetupValueToText(GetValue(), GetValueType())) {
        const bool followsText = textBox_->GetView()->GetAutoHeight();
        if (!text->empty() && fixedHeight_ != 0 && !followsText) GetView()->SetHeight(fixedHeight_);
        textBox_->SetText(*text);
    }
    FitToText();
}

void CLabel::FitToText() {
    const CView& text = *textBox_->GetView();
    const bool empty = textBox_->GetText().empty();
    if (text.GetAutoHeight()) {
        const int height = text.GetHeight() > fixedHeight_ ? text.GetHeight() + 2 * GetPadY() : fixedHeight_;
        GetView()->SetHeight(empty ? 0 : height);
    }
    if (text.GetAutoWidth()) GetView()->SetWidth(empty ? 0 : text.GetWidth() + 2 * GetPadX());
}

CView* CLabel::GetContentContainer() { return textBox_->GetView(); }

void CLabel::RefreshAppearance() {
    ShowForeground(textBox_->GetView(), GetStyle().text[CurrentLook()]);
    RefreshBackground(CurrentLook());
}

void CLabel::OnClick(const PointerEvent&) {
    if (!IsEnabled()) return;
    RefreshAppearance();
    NotifyAlways({.event = ControlEvent::NextField});
}

void CLabel::OnWidthChanged() {
    CControl::OnWidthChanged();
    FollowContentWidth(textBox_->GetView());
}

void CLabel::OnHeightChanged() {
    CControl::OnHeightChanged();
    FollowContentHeight(textBox_->GetView());
}

}  // namespace ovani
