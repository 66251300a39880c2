/*
 * Shows the chosen option as a line of text and opens a list of all options over the page. The
 * list is built late: changes only set listIsStale_, and FillList rebuilds the rows when they are
 * needed. Keys go to the list while it is open, and also for Plus and Minus while it is closed.
 * The list's choice goes to the owner as a notification, and the text line follows when SetValue
 * is called.
 */
#include "gui/controls/drop_down.h"

#include <algorithm>

#include "gui/controls/button.h"
#include "gui/controls/option_list.h"
#include "gui/controls/option_text.h"
#include "gui/core/application.h"
#include "gui/core/scale.h"
#include "gui/layout/layout.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

// Between the drop-down and its popup, in design pixels.
constexpr int kGapBelow = 2;
constexpr int kGapAbove = 6;

// The nearest view above that belongs to a widget; null when there is none, or `view` is null.
CView* EnclosingWidgetView(const CView* view) {
    // The search starts at the parent, so a view with an owner of its own is never its own answer.
    // Accepting null lets PopupY nest two calls.
    CView* ancestor = view ? view->GetParent() : nullptr;
    while (ancestor && !ancestor->GetOwner()) ancestor = ancestor->GetParent();
    return ancestor;
}

}  // namespace

// The list hangs on the main view, not on the content view with the other parts, because it must
// reach outside the control's frame.
CDropDown::CDropDown(CView* parent)
    : CInteractiveControl(parent),
      textBox_(CreateWidget<CTextBox>(
          GetContentView(), TextStyle{.fontSize = ScaleY(kDefaultFontSize), .multiLine = false, .wordBreak = false})),
      button_(CreateWidget<CButton>(GetContentView())),
      list_(CreateWidget<COptionList>(GetView())) {
    CView& text = *textBox_->GetView();
    text.SetAutoHeight(true);
    text.SetWidth(kDefaultTextWidth);
    text.SetAlignY(Alignment::Center);
    text.SetForegroundColor(GetStyle().text.normal);

    button_->SetPartNotify([this](ControlNotification& notification) { OnButtonNotify(notification); });
    list_->SetPartNotify([this](ControlNotification& notification) { OnListNotify(notification); });
    list_->SetValueType(GuiValueType::OneOf);
    list_->SetFocusable(true);
    list_->GetView()->SetVisible(false);

    ShowFrame(true, true, true);
    Frame().border = kit2d::kWhite;
    GetContentView()->SetClipChildren(false);
}

void CDropDown::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    attributes.Read(Attribute::OpenUpward, openUpward_);
    // Comes before the placing below, which needs the button's final size.
    ApplyToParts(attributes);

    const CView& view = *GetView();
    CView& button = *button_->GetView();
    // With a width of 300, a padding of 5 and a button 20 wide, the text gets 300 - 30 - 20 = 250
    // and the button stands at x 265. Positions count from the content view, itself inset by 5, so
    // the button ends at 290.
    const int margin = GetPadX();
    textBox_->GetView()->SetWidth(view.GetWidth() - 6 * margin - button.GetWidth());
    button.SetPosition(view.GetWidth() - 3 * margin - button.GetWidth(),
                       (view.GetHeight() - button.GetHeight()) / 2 - GetPadY());
    list_->GetView()->SetWidth(view.GetWidth());
    listIsStale_ = true;
}

void CDropDown::ApplyToParts(Attributes attributes) {
    const ControlStyle& style = GetStyle();
    CView* text = textBox_->GetView();
    ApplyFont(*textBox_);
    ShowBackground(text, style.background.normal);
    if (const auto alignment = attributes.Find<Alignment>(Attribute::TextAlign)) text->SetAlignY(*alignment);
    if (const auto x = attributes.Find(Attribute::TextX)) text->SetX(*x);
    attributes.Read(Attribute::TextRightInset, textBox_->Style().rightInset);

    button_->Style().images = style.images;
    if (const auto width = attributes.Find(Attribute::DropButtonWidth)) button_->GetView()->SetWidth(*width);
    if (const auto height = attributes.Find(Attribute::DropButtonHeight)) button_->GetView()->SetHeight(*height);

    list_->Style().font = style.font;
    list_->Style().fontSize = style.fontSize;
    list_->Style().text.disabled = style.text.disabled;
    list_->ApplyListColors(attributes);
    attributes.Read(Attribute::FocusedBorderColor, list_->Frame().border);
    // The popup lies over other controls, which would show through a translucent fill; in that
    // case the list keeps its own.
    if (kit2d::AlphaOf(style.fill.normal) == kit2d::kOpaque) list_->Frame().fill = style.fill.normal;
}

void CDropDown::SetOptions(OptionSet options) {
    CControl::SetOptions(std::move(options));
    listIsStale_ = true;
    if (IsOpen()) FillList();
}

void CDropDown::SetValue(GuiValue value) {
    // Must be worked out before the value is moved from.
    const bool changed = value != GetValue();
    CControl::SetValue(std::move(value));
    // A refresh that changes nothing leaves the user's place in an open list alone.
    if (IsOpen() && changed) list_->SetValue(GetValue());
    // Runs even for an equal value, since the option texts behind the same index may have changed.
    ShowChosenOption();
}

// A page may have hundreds of options that nobody looks at, so the rows are built only here.
void CDropDown::FillList() {
    if (std::exchange(listIsStale_, false)) list_->SetOptions(GetOptions());
}

void CDropDown::ShowChosenOption() {
    const auto* options = std::get_if<OneOfOptions>(&GetOptions());
    const bool isOneOf = GetValueType() == GuiValueType::OneOf;
    const uint64_t index = isOneOf ? GetValue().Number() : 0;
    // Without options, or with an index past the end, the text and colours last shown remain.
    if (!options || index >= options->texts.size()) return;

    std::u16string_view text = options->overrideText.empty() ? options->texts[index] : options->overrideText;
    OptionColors colors;
    const auto marker = isOneOf ? FindStatusMarker(*options) : std::nullopt;
    showsStatus_ = marker && marker->showsStatus;
    if (showsStatus_) {
        text = marker->text;
        colors.text = marker->color;
    } else if (const auto markup = ParseColourMarkup(options->texts[index])) {
        text = markup->text;
        colors = {markup->textColor, markup->backgroundColor};
    }
    textBox_->SetText(text);

    // The reset is made only when the option's colours differ from the last ones, and before
    // RefreshAppearance, which then paints the current look over it.
    if (std::exchange(optionColors_, colors) != colors) {
        // For the looks that have no colour of their own, and would keep the last option's.
        ShowForeground(textBox_->GetView(), GetStyle().text.normal);
        Frame().fill = GetStyle().fill.normal;
    }
    ShowDecoration();
    RefreshAppearance();
}

// An option that shows a status is displayed without border, glow and button, as plain text.
void CDropDown::ShowDecoration() {
    GetView()->SetBorder(!showsStatus_);
    GetView()->SetGlow(!showsStatus_);
    button_->SetState(showsStatus_ ? ControlState::Hidden : GetState());
    // Containers that search for the next focusable view must not find the button.
    button_->GetView()->SetEnabled(false);
}

void CDropDown::SetState(ControlState state) {
    if (state != ControlState::Normal) ClosePopup();
    CInteractiveControl::SetState(state);
    // Follows the base call because the button copies the new state.
    ShowDecoration();
}

CView* CDropDown::GetContentContainer() { return textBox_->GetView(); }

void CDropDown::RefreshAppearance() {
    const ControlStyle& style = GetStyle();
    const auto hasText = [&](Look look) { return style.text[look] != 0; };
    // A look counts only when the style gives it a text colour.
    Look look = IsFocused() && hasText(Look::Focused) ? Look::Focused : Look::Normal;
    if (IsHovered() && hasText(Look::Hover)) look = IsFocused() ? Look::HoverFocused : Look::Hover;
    if (!IsEnabled() && hasText(Look::Disabled)) look = Look::Disabled;

    Color text = look == Look::HoverFocused && !hasText(look) ? style.text.hover : style.text[look];
    Color fill = style.fill[look];
    // An option's own text colour gives way only to the disabled look. Its fill also gives way to
    // plain hover, so that the pointer still shows.
    if (look != Look::Disabled && optionColors_.text != 0) text = optionColors_.text;
    if (look != Look::Disabled && look != Look::Hover && optionColors_.fill != 0) fill = optionColors_.fill;
    ShowForeground(textBox_->GetView(), text);
    ShowFrameColors(style.border[look], fill);
}

void CDropDown::OpenPopup() {
    if (IsOpen() || !IsEnabled()) return;
    // The rows come first, because an empty list must not open and PopupY needs the list's height.
    FillList();
    if (list_->GetRowCount() == 0) return;
    list_->GetView()->SetY(PopupY());
    list_->GetView()->SetVisible(true);
    list_->SetValue(GetValue());
    list_->HighlightCurrent();

    // The popup reaches over the neighbours of the drop-down and of its row.
    if (CView* row = EnclosingWidgetView(GetView())) row->BringToFront();
    GetView()->BringToFront();
    open_.emplace();
}

// The result is relative to the drop-down. Take a height of 30, a list of 200 and a scale of 1:
// below is 32. At y 500 on a page ending at 720, 500 + 32 + 200 = 732 does not fit, so the list
// goes to -206. If the clipping view begins 150 above, it goes to -150 instead.
int CDropDown::PopupY() const {
    const CView& view = *GetView();
    const int height = list_->GetView()->GetHeight();
    const int below = view.GetHeight() + ScaleY(kGapBelow);
    const CView* page = EnclosingWidgetView(EnclosingWidgetView(&view));
    if (!openUpward_ || !page || view.GetAbsY() + below + height <= page->GetBounds().bottom) return below;
    // Where it fits on neither side, it covers the drop-down rather than lose its first rows.
    return std::max(-height - ScaleY(kGapAbove), view.GetOffsetYOf(view.GetClipAncestor()));
}

void CDropDown::ClosePopup() {
    if (!IsOpen()) return;
    // Cleared before the events go up, so that whoever handles them finds the drop-down closed.
    open_.reset();
    list_->GetView()->SetVisible(false);

    CView* parent = GetView()->GetParent();
    // Undoes BringToFront among the siblings, whose order the parent's layout decides.
    if (parent && parent->GetLayout()) parent->GetLayout()->ApplyChildOrder(*parent);
    GetView()->PostEventUp(GuiEventCode::ChildResized);
    GetView()->PostEventUp(GuiEventCode::PopupClosed);
}

void CDropDown::OnButtonNotify(const ControlNotification& notification) {
    if (notification.event != ControlEvent::Activate) return;
    if (IsOpen()) return ClosePopup();
    // The drop-down takes the focus rather than its button, so that keys reach OnAction and losing
    // the focus closes the popup.
    GetGuiApplication().SetFocusedView(GetView());
    OpenPopup();
}

// Any event from the list closes the popup, but only a choice is passed on. The popup is closed
// first, so the owner's handler meets a closed drop-down.
void CDropDown::OnListNotify(const ControlNotification& notification) {
    ClosePopup();
    if (notification.event == ControlEvent::Activate) NotifyAlways(notification);
}

void CDropDown::OnClick(const PointerEvent&) {
    if (IsOpen()) return ClosePopup();
    OpenPopup();
}

void CDropDown::OnReleasedElsewhere(const PointerEvent& event) {
    // The button is left out because its own Activate closes the popup; closing here as well would
    // make that press open it again.
    if (event.hit && event.hit != button_->GetView() && !event.hit->IsWithin(list_->GetView())) ClosePopup();
}

bool CDropDown::OnAction(EngineAction action) {
    if (IsOpen()) {
        // Left and Right only close the list and are used up by that.
        if (action != EngineAction::Left && action != EngineAction::Right) return list_->OnAction(action);
        ClosePopup();
        return true;
    }
    if (action == EngineAction::Enter) {
        OpenPopup();
        return true;
    }
    if (!IsEnabled() || (action != EngineAction::Plus && action != EngineAction::Minus)) {
        return CControl::OnAction(action);
    }
    // The hidden list does the stepping, so it needs current rows and the current value to start
    // from. Its notification then takes the usual way through OnListNotify.
    FillList();
    list_->SetValue(GetValue());
    return list_->OnAction(action);
}

void CDropDown::OnFocusLost() {
    CInteractiveControl::OnFocusLost();
    ClosePopup();
}

void CDropDown::OnWidthChanged() {
    CControl::OnWidthChanged();
    FollowContentWidth(textBox_->GetView());
}

void CDropDown::OnHeightChanged() {
    CControl::OnHeightChanged();
    FollowContentHeight(textBox_->GetView());
}

}  // namespace ovani
