#include "gui/controls/state_image.h"

#include "gui/core/scale.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

constexpr int kCenteredFontSize = 9;
constexpr int kCenteredTextWidth = 50;
constexpr int kTileShadow = 3;  // at the right of the pictures that carry a text

}  // namespace

CStateImage::CStateImage(CView* parent)
    : CInteractiveControl(parent), image_(CView::Create(GetContentView())), overlay_(CView::Create(GetContentView())) {}

void CStateImage::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    ShowBackground(image_, GetStyle().background.normal);
}

void CStateImage::RefreshAppearance() {
    const auto& images = GetStyle().images;
    const bool disabled = CurrentLook() == Look::Disabled;
    ShowImage(image_, disabled && images.disabled ? images.disabled : images.normal);
    if (!images.hover) return;
    ShowImage(overlay_, images.hover);
    overlay_->SetVisible(IsHovered());
}

void CStateImage::OnWidthChanged() {
    CControl::OnWidthChanged();
    for (CView* view : {image_, overlay_}) view->SetWidth(GetContentView()->GetWidth());
}

void CStateImage::OnHeightChanged() {
    CControl::OnHeightChanged();
    for (CView* view : {image_, overlay_}) view->SetHeight(GetContentView()->GetHeight());
}

CCenteredText::CCenteredText(CView* parent) : CStateImage(parent), textBox_(CreateWidget<CTextBox>(GetImageView())) {}

void CCenteredText::ApplyAttributes(Attributes attributes) {
    CStateImage::ApplyAttributes(attributes);
    attributes.Read(Attribute::CenteredTextX, textX_);
    attributes.Read(Attribute::CenteredTextY, textY_);

    TextStyle& style = textBox_->Style();
    style.fontSize = ScaleY(GetStyle().fontSize > 0 ? GetStyle().fontSize : kCenteredFontSize);
    style.horizontalAlignment = Alignment::Center;
    CView* text = textBox_->GetView();
    ShowBackground(text, GetStyle().background.normal);
    text->SetForegroundColor(attributes.Find<Color>(Attribute::TextColor).value_or(kit2d::kWhite));
    text->SetAutoSize(true);
    text->SetWidth(kCenteredTextWidth);
}

void CCenteredText::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    if (GetValue().IsText()) textBox_->SetText(GetValue().Text());

    CView& text = *textBox_->GetView();
    if (textX_ != kCentered || textY_ != kCentered) return text.SetPosition(textX_, textY_);
    const CView& content = *GetContentView();
    text.SetPosition((content.GetWidth() - kTileShadow) / 2 - text.GetWidth() / 2,
                     content.GetHeight() / 2 - text.GetHeight() / 2);
}

}  // namespace ovani
