/*
 * Shows one picture with a label over each half, and turns a click or the Enter key into a request
 * for the opposite value. ApplyAttributes and SetValue both end in RefreshAppearance, which picks
 * the picture from the state and the look. Input ends in OnActivate, which notifies and leaves on_
 * alone; SetValue is what moves the switch.
 */
#include "gui/controls/toggle_switch.h"

#include "gui/core/scale.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

constexpr int kLabelFontSize = 14;
constexpr Color kLabelColor = 0xFFF2B700;

constexpr ByLook<Attribute> kOnImages{Attribute::OnImage, Attribute::FocusedOnImage, Attribute::DisabledOnImage,
                                      Attribute::HoverOnImage, Attribute::HoverFocusedOnImage};
constexpr ByLook<Attribute> kOffImages{Attribute::OffImage, Attribute::FocusedOffImage, Attribute::DisabledOffImage,
                                       Attribute::HoverOffImage, Attribute::HoverFocusedOffImage};

CTextBox* CreateLabel(CView* parent) {
    auto* label = CreateWidget<CTextBox>(
        parent, TextStyle{.fontSize = ScaleY(kLabelFontSize), .horizontalAlignment = Alignment::Center});
    label->GetView()->SetForegroundColor(kLabelColor);
    return label;
}

}  // namespace

CToggleSwitch::CToggleSwitch(CView* parent)
    : CInteractiveControl(parent),
      image_(CView::Create(GetContentView())),
      onText_(CreateLabel(GetContentView())),
      offText_(CreateLabel(GetContentView())) {}

void CToggleSwitch::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    attributes.Read(Attribute::SwitchLabels, labels_);
    onImages_.Read(attributes, kOnImages);
    offImages_.Read(attributes, kOffImages);
    for (CTextBox* label : {onText_, offText_}) label->GetView()->SetVisible(labels_ != SwitchLabels::None);
    MakeLabels(u"On", u"Off");
    RefreshAppearance();
}

void CToggleSwitch::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    // Any number but 0 means on; a value of another kind leaves the switch as it was.
    if (GetValue().IsNumber()) on_ = GetValue().Number() != 0;
    MakeLabels(u"ON", u"OFF");
    RefreshAppearance();
}

void CToggleSwitch::MakeLabels(std::u16string_view on, std::u16string_view off) {
    // The first call that writes the labels decides their words: with attributes applied first
    // they read On and Off, and the capitals from SetValue are then ignored.
    if (labels_ == SwitchLabels::None || !onText_->GetText().empty()) return;
    onText_->SetText(labels_ == SwitchLabels::OnOff ? on : u"PWM");
    offText_->SetText(labels_ == SwitchLabels::OnOff ? off : u"DC");
}

// A look without its pair of pictures borrows a plainer one's, so that the value always shows.
Look CToggleSwitch::LookWithPictures() const {
    // A look needs both pictures, or the switch could go blank when it flips.
    const auto hasPictures = [this](Look look) { return onImages_[look] && offImages_[look]; };
    const Look look = CurrentLook();
    if (hasPictures(look)) return look;
    // HoverFocused tries Focused first, so that the focus still shows; Normal is the last resort
    // and is returned unchecked.
    return look == Look::HoverFocused && hasPictures(Look::Focused) ? Look::Focused : Look::Normal;
}

void CToggleSwitch::RefreshAppearance() {
    ShowImage(image_, (on_ ? onImages_ : offImages_)[LookWithPictures()]);
    for (CTextBox* label : {onText_, offText_}) ShowForeground(label->GetView(), GetStyle().text[CurrentLook()]);
}

void CToggleSwitch::OnActivate() {
    if (IsEnabled() && GetView()->GetFocusable()) NotifyAlways({.event = ControlEvent::Activate, .value = !on_});
}

void CToggleSwitch::OnClick(const PointerEvent& event) {
    const int middle = GetView()->GetWidth() / 2;
    // A click acts on the half that the switch would move to. With a width of 100, x from 51 acts
    // while on and x up to 49 while off; 50 does nothing.
    if (on_ ? event.x > middle : event.x < middle) OnActivate();
}

bool CToggleSwitch::OnAction(EngineAction action) {
    if (action != EngineAction::Enter) return CControl::OnAction(action);
    // Enter counts as handled even when OnActivate declines because the switch is disabled or not
    // focusable.
    OnActivate();
    return true;
}

void CToggleSwitch::OnHoverChanged(const PointerEvent&) { Notify(HoverNotification(IsHovered())); }

void CToggleSwitch::OnWidthChanged() {
    CControl::OnWidthChanged();
    const int width = GetContentView()->GetWidth();
    image_->SetWidth(width);
    // Halves round down: a width of 101 gives two labels of 50.
    for (CTextBox* label : {onText_, offText_}) label->GetView()->SetWidth(width / 2);
    offText_->GetView()->SetX(width / 2);
}

void CToggleSwitch::OnHeightChanged() {
    CControl::OnHeightChanged();
    for (CView* view : {image_, onText_->GetView(), offText_->GetView()})
        view->SetHeight(GetContentView()->GetHeight());
}

}  // namespace ovani
