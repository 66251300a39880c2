#include "gui/controls/button.h"

#include "gui/core/scale.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

constexpr int kEdgeMargin = 2;  // before the icon or text that comes first
constexpr int kIconOffset = 5;  // added to the first one's width, where the second begins
constexpr int kIconRoom = 9;    // what a button that sizes itself adds to its icon and text
constexpr int kTallTextRoom = 4;
constexpr uint8_t kSelectedAlpha = 0x14;

}  // namespace

CButton::CButton(CView* parent)
    : CInteractiveControl(parent),
      icon_(CView::Create(GetContentView())),
      face_(CView::Create(GetContentView())),
      textBox_(CreateWidget<CTextBox>(
          face_, TextStyle{.fontSize = ScaleY(kDefaultFontSize), .horizontalAlignment = Alignment::Center})) {
    CView& text = *textBox_->GetView();
    text.SetForegroundColor(GetStyle().text.normal);
    text.SetAutoSize(true);
    text.SetAutoHeight(true);
    SetFocusable(true);
}

void CButton::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    for (const AttributeNode& attribute : attributes) ApplyToText(attribute);
    if (const auto size = attributes.Find(Attribute::IconSize)) icon_->SetSize(*size, *size);
    if (const auto width = attributes.Find(Attribute::ButtonWidth)) GetView()->SetWidth(buttonWidth_ = *width);
    attributes.Read(Attribute::IconPlacement, placement_);
    attributes.Read(Attribute::ActivateOnFocus, activateOnFocus_);
    attributes.Read(Attribute::TextBackgroundColor, textBackground_);
    attributes.Read(Attribute::FocusedTextBackgroundColor, focusedTextBackground_);
    attributes.Read(Attribute::NotifyWhenNotFocusable, notifyWhenNotFocusable_);
    attributes.Read(Attribute::ReportHover, reportHover_);

    CView& text = *textBox_->GetView();
    ApplyFont(*textBox_);
    AdoptViewBackground();
    if (textBackground_ == 0) textBackground_ = text.GetBackgroundColor();
    faceAlpha_ = face_->GetAlpha();
    const int width = GetView()->GetWidth();
    text.SetHeight(GetView()->GetHeight());
    text.SetWidth(width - attributes.Find(Attribute::TextX).value_or(0));
}

void CButton::ApplyToText(const AttributeNode& attribute) {
    CView& text = *textBox_->GetView();
    switch (attribute.Code()) {
        case Attribute::TextAlign:
            // The lines of a text that wraps follow its box.
            if (attribute.As<Alignment>() != Alignment::None) {
                textBox_->Style().horizontalAlignment = attribute.As<Alignment>();
            }
            return text.SetAlignX(attribute.As<Alignment>());
        case Attribute::TextAlignY:
            return text.SetAlignY(attribute.As<Alignment>());
        case Attribute::TextX:
            return text.SetX(attribute.Number());
        case Attribute::AutoSize:
            return text.SetAutoSize(attribute.Flag());
        case Attribute::AutoHeight:
            text.SetAutoSize(false);
            return face_->SetAutoHeight(true);
        case Attribute::FaceAutoSize:
            return face_->SetAutoSize(attribute.Flag());
        case Attribute::WrapText:
            text.SetAutoSize(false);
            return text.SetAutoHeight(true);
        default:
            return;
    }
}

void CButton::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    const auto text = SetupValueToText(GetValue(), GetValueType());
    if (!text) return;
    if (HasIconBeside()) return LayOutIconBeside(*text);
    if (placement_ == IconPlacement::Above) return LayOutIconAbove(*text);

    LayOutTextOnly(*text);
    const int textHeight = textBox_->GetView()->GetHeight();
    if (!face_->GetAutoSize() && GetView()->GetAutoHeight() && textHeight > GetView()->GetHeight()) {
        GetView()->SetHeight(textHeight + kTallTextRoom);
    }
}

void CButton::SetButtonText(std::u16string_view text) {
    if (!HasIconBeside()) return LayOutTextOnly(text);
    if (face_->GetAutoSize()) LayOutIconBeside(text);
}

bool CButton::HasIcon() const {
    const auto& icons = GetStyle().icons;
    return icons.normal || icons.focused || icons.disabled || icons.hover || icons.hoverFocused;
}

// A button that takes the width of what it shows keeps its padding around it, so that its frame clears the text.
void CButton::FitWidthTo(int contentWidth) { GetView()->SetWidth(contentWidth + 2 * GetPadX()); }

void CButton::LayOutTextOnly(std::u16string_view text) {
    CView& textView = *textBox_->GetView();
    if (!face_->GetAutoSize()) return textBox_->SetText(text);
    textView.SetWidth(buttonWidth_);
    textBox_->SetText(text);
    FitWidthTo(textView.GetWidth());
}

void CButton::LayOutIconBeside(std::u16string_view text) {
    const CView& content = *GetContentView();
    CView& textView = *textBox_->GetView();
    const bool sizesItself = face_->GetAutoSize();
    const int room = sizesItself ? buttonWidth_ : content.GetWidth() - kIconOffset - icon_->GetWidth();
    face_->SetWidth(room);
    textView.SetWidth(room);
    textBox_->SetText(text);
    if (!HasIcon()) return FitWidthTo(textView.GetWidth());

    if (sizesItself) FitWidthTo(icon_->GetWidth() + textView.GetWidth() + kIconRoom);
    face_->SetWidth(textView.GetWidth());
    CView* first = placement_ == IconPlacement::Left ? icon_ : face_;
    CView* second = placement_ == IconPlacement::Left ? face_ : icon_;
    first->SetX(kEdgeMargin);
    second->SetX(first->GetWidth() + kIconOffset);
    const int height = content.GetHeight();
    textView.SetY(height / 2 - textView.GetHeight() / 2);
    if (icon_->GetHeight() < height) icon_->SetY(height / 2 - icon_->GetHeight() / 2);
}

void CButton::LayOutIconAbove(std::u16string_view text) {
    CView& textView = *textBox_->GetView();
    textView.SetWidth(buttonWidth_);
    textBox_->SetText(text);
    if (!HasIcon()) return;

    GetView()->SetSize(buttonWidth_, icon_->GetHeight() + textView.GetHeight());
    icon_->SetPosition(buttonWidth_ / 2 - icon_->GetWidth() / 2, 0);
    face_->SetPosition(0, icon_->GetHeight());
    face_->SetSize(buttonWidth_, textView.GetHeight());
    textView.SetPosition(buttonWidth_ / 2 - textView.GetWidth() / 2, 0);
}

void CButton::RefreshAppearance() {
    CControl::RefreshAppearance();
    const bool selectedOnly = CurrentLook() == Look::Normal && IsSelected();
    const Look look = selectedOnly ? Look::Focused : CurrentLook();
    RefreshFace(look, selectedOnly);
    if (placement_ != IconPlacement::None) ShowImage(icon_, GetStyle().icons[look]);

    CView* text = textBox_->GetView();
    ShowForeground(text, selectedOnly ? GetStyle().selectedText : GetStyle().text[look]);
    if (look == Look::Focused || look == Look::HoverFocused) {
        ShowBackground(text, focusedTextBackground_);
    } else if (look != Look::Disabled && text->GetBackgroundColor() != textBackground_) {
        text->SetBackgroundColor(textBackground_);
    }
}

void CButton::RefreshFace(Look look, bool selectedOnly) {
    if (face_->GetAlpha() != faceAlpha_) face_->SetAlpha(faceAlpha_);
    if (const ImageSource& image = GetStyle().images[look]) return ShowImage(face_, image);

    if (look == Look::Normal) face_->SetShowImage(false);
    const Color focused = GetStyle().background.focused;
    if (selectedOnly && focused != 0) return ShowBackground(GetView(), kit2d::WithAlpha(focused, kSelectedAlpha));
    RefreshBackground(look);
}

void CButton::OnActivate() {
    if (!IsEnabled()) return;
    const ViewGuard guard(GetView());
    ReportHover(false);
    if (HasItem() && (GetView()->GetFocusable() || notifyWhenNotFocusable_)) {
        NotifyAlways({.event = ControlEvent::Activate});
    }
    RefreshAppearance();
}

void CButton::OnClick(const PointerEvent&) {
    if (!activateOnFocus_) OnActivate();
}

bool CButton::OnAction(EngineAction action) {
    if (action != EngineAction::Enter) return CControl::OnAction(action);
    OnActivate();
    return true;
}

void CButton::OnFocusGained() {
    CInteractiveControl::OnFocusGained();
    if (activateOnFocus_) return OnActivate();
    Notify({.event = ControlEvent::FocusGained, .value = 1});
}

void CButton::OnFocusLost() {
    SetHovered(false);
    CInteractiveControl::OnFocusLost();
    ReportHover(false);
    Notify({.event = ControlEvent::FocusLost, .value = 0});
}

void CButton::OnHoverChanged(const PointerEvent& event) {
    // What holds the button, such as a row or a drop-down, counts as hovered too.
    const bool entered = IsHovered();
    if (entered) {
        CGuiObject::OnPointerMove(event);
    } else {
        CGuiObject::OnPointerLeave(event);
    }
    ReportHover(entered);
}

void CButton::ReportHover(bool entered) {
    if (reportHover_) Notify(HoverNotification(entered));
}

void CButton::OnWidthChanged() {
    CControl::OnWidthChanged();
    face_->SetWidth(GetContentView()->GetWidth());
}

void CButton::OnHeightChanged() {
    CControl::OnHeightChanged();
    face_->SetHeight(GetContentView()->GetHeight());
}

}  // namespace ovani
