/*
 * Runs the in-place editing of a date or time in three number fields. Open copies the three parts
 * of the control's value into numbers_, the steps change only that copy, and Commit writes it back
 * over the value before closing. open_ decides which of the two views, the text line or the popup,
 * gives the control its height and whether keys edit fields. The subclasses supply just the range
 * and format of each field and the exchange with efi::Time.
 */
#include "gui/controls/date_time_editor.h"

#include <algorithm>

#include "gui/containers/vertical_list.h"
#include "gui/controls/button.h"
#include "gui/core/focus_chain.h"
#include "gui/core/scale.h"
#include "gui/layout/flow_layout.h"
#include "gui/text/text_box.h"
#include "platform/base/calendar.h"
#include "platform/base/format.h"

namespace ovani {
namespace {

constexpr int kInitialTextWidth = 300;
// In design pixels, unlike a height given by the FieldHeight attribute, which SizePopup uses as it
// stands.
constexpr int kDefaultFieldHeight = 28;
// Stepping up from the last year leads to the first, and stepping down from the first leads to the
// last.
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

// The editor's attributes that name one button's pictures.
struct ButtonImages {
    Attribute normal;
    Attribute hover;
    Attribute focused;
};

constexpr ButtonImages kPlusImages{Attribute::PlusImage, Attribute::PlusHoverImage, Attribute::PlusFocusedImage};
constexpr ButtonImages kMinusImages{Attribute::MinusImage, Attribute::MinusHoverImage, Attribute::MinusFocusedImage};
constexpr ButtonImages kSetImages{Attribute::SetImage, Attribute::SetHoverImage, Attribute::SetFocusedImage};
constexpr ButtonImages kCancelImages{Attribute::CancelImage, Attribute::CancelHoverImage,
                                     Attribute::CancelFocusedImage};

// TextAlign is left out on purpose: it places the editor's own value text, while StyleButtons
// centres the button texts.
constexpr Attribute kSharedWithButtons[] = {
    Attribute::TextColor,        Attribute::BackgroundColor,   Attribute::Font,           Attribute::FontSize,
    Attribute::FocusedTextColor, Attribute::DisabledTextColor, Attribute::HoverTextColor,
};

// The step buttons are pictures. One that the style gives none shows its sign instead.
void ShowSign(CButton& button, std::u16string_view sign) {
    button.SetButtonText(button.GetStyle().images.normal ? u"" : sign);
}

CTextBox* CreateCenteredText(CView* parent) {
    return CreateWidget<CTextBox>(
        parent, TextStyle{.fontSize = ScaleY(kDefaultFontSize), .horizontalAlignment = Alignment::Center});
}

}  // namespace

CDateTimeEditor::CDateTimeEditor(CView* parent)
    : CInteractiveControl(parent),
      valueText_(CreateCenteredText(GetContentView())),
      popup_(CView::Create(GetContentView())),
      layout_(popup_->SetLayout<CFlowLayout>()) {
    valueText_->GetView()->SetForegroundColor(kit2d::kWhite);
    valueText_->GetView()->SetWidth(kInitialTextWidth);
    valueText_->GetView()->SetAutoHeight(true);

    // They flow in this order.
    popup_->SetVisible(false);
    // The index is captured by value, so each button keeps stepping its own field after the loop
    // has ended.
    for (size_t i = 0; i < kFieldCount; ++i) plusButtons_[i] = AddButton([this, i] { Step(i, true); });
    for (CTextBox*& field : fields_) field = CreateCenteredText(popup_);
    for (size_t i = 0; i < kFieldCount; ++i) minusButtons_[i] = AddButton([this, i] { Step(i, false); });
    setButton_ = AddButton([this] { Commit(); });
    cancelButton_ = AddButton([this] { Cancel(); });
}

CButton* CDateTimeEditor::AddButton(std::function<void()> pressed) {
    auto* button = CreateWidget<CButton>(popup_);
    button->SetState(ControlState::Normal);
    // A button sends other events too; only Activate counts as a press.
    button->SetPartNotify([pressed = std::move(pressed)](const ControlNotification& notification) {
        if (notification.event == ControlEvent::Activate) pressed();
    });
    return button;
}

CView* CDateTimeEditor::GetContentContainer() { return valueText_->GetView(); }

void CDateTimeEditor::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    ApplyFont(*valueText_);
    attributes.Read(Attribute::TextAlign, valueText_->Style().horizontalAlignment);
    attributes.Read(Attribute::TextRightInset, valueText_->Style().rightInset);
    if (const auto x = attributes.Find(Attribute::TextX)) valueText_->GetView()->SetX(*x);
    // The sizes are replaced only when given, so a later list without them keeps the earlier ones.
    // They take effect at the next opening, when SizePopup runs.
    if (const auto width = attributes.Find(Attribute::FieldWidth)) fieldWidth_ = width;
    if (const auto height = attributes.Find(Attribute::FieldHeight)) fieldHeight_ = height;

    ShowBackground(valueText_->GetView(), GetStyle().background.normal);
    for (CView* field : FieldViews()) ShowBackground(field, GetStyle().background.normal);
    StyleButtons(attributes);
}

// Gives each button the editor's text attributes, then its own pictures. The pictures are copied
// by hand because the editor names them with codes such as PlusImage, which ControlStyle::Read
// does not look for. RefreshAppearance comes last, once the pictures are in place.
void CDateTimeEditor::StyleButtons(Attributes attributes) {
    AttributeList shared = {{Attribute::TextAlign, Alignment::Center}, {Attribute::TextAlignY, Alignment::Center}};
    for (const AttributeNode& attribute : attributes) {
        if (std::count(std::begin(kSharedWithButtons), std::end(kSharedWithButtons), attribute.Code()) != 0) {
            shared.push_back(attribute);
        }
    }
    const auto style = [&](CButton& button, const ButtonImages& codes) {
        button.ApplyAttributes(shared);
        attributes.Read(codes.normal, button.Style().images.normal);
        attributes.Read(codes.hover, button.Style().images.hover);
        attributes.Read(codes.focused, button.Style().images.focused);
        button.RefreshAppearance();
    };
    for (CButton* button : plusButtons_) style(*button, kPlusImages);
    for (CButton* button : minusButtons_) style(*button, kMinusImages);
    style(*setButton_, kSetImages);
    style(*cancelButton_, kCancelImages);
}

// The step buttons are as large as the fields, which by default share the width. Set and Cancel share the last row.
void CDateTimeEditor::SizePopup() {
    // For example, with a content width of 300, a left margin of 6 and gaps of 6, gaps is 12, each
    // field is (300 - 12 - 12) / 3 = 92 wide and a row is 288. Set and Cancel get (288 - 6) / 2 =
    // 141 each, which with their gap fill the same 288.
    constexpr int kColumns = kFieldCount;
    const FlowSpacing spacing = GetStyle().layout.ScaledSpacing();
    const int gaps = (kColumns - 1) * spacing.horizontalGap;
    const int width = fieldWidth_.value_or((GetContentView()->GetWidth() - 2 * spacing.leftMargin - gaps) / kColumns);
    const int height = fieldHeight_.value_or(ScaleY(kDefaultFieldHeight));
    const int rowWidth = kColumns * width + gaps;

    layout_->SetSpacing(spacing);
    for (CView* child : popup_->Children()) {
        const bool wide = child == setButton_->GetView() || child == cancelButton_->GetView();
        child->SetSize(wide ? (rowWidth - spacing.horizontalGap) / 2 : width, height);
    }
    // The width is exactly one row, so that three fields fit side by side but not four. It is set
    // before the content height is asked for, since the height depends on how the children wrap.
    popup_->SetWidth(spacing.leftMargin + rowWidth);
    popup_->SetHeight(layout_->GetContentHeight());
    for (CButton* button : plusButtons_) ShowSign(*button, u"+");
    for (CButton* button : minusButtons_) ShowSign(*button, u"-");
    setButton_->SetButtonText(u"Set");
    cancelButton_->SetButtonText(u"Cancel");
}

void CDateTimeEditor::OnWidthChanged() {
    CControl::OnWidthChanged();
    valueText_->GetView()->SetWidth(GetContentView()->GetWidth());
}

// Must be called again after any change of open_ or of the height of the view then showing.
void CDateTimeEditor::FitHeight() {
    GetView()->SetHeight((open_ ? popup_ : valueText_->GetView())->GetHeight() + 2 * GetPadY());
}

// A value that cannot be put into text leaves the old text standing. Commit calls this while the
// popup is open, and FitHeight then keeps the popup's height.
void CDateTimeEditor::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    const auto text = SetupValueToText(GetValue(), GetValueType());
    if (!text) return;
    valueText_->SetText(*text);
    FitHeight();
}

// Does nothing while open, when FocusField decides the colours of the fields.
void CDateTimeEditor::RefreshAppearance() {
    if (open_) return;
    const Color look = GetStyle().text[CurrentLook()];
    const Color color = look != 0 ? look : GetStyle().text.normal;
    // The fields take it too, so that they open in the colour of the state that the editor was last shown in.
    ShowForeground(valueText_->GetView(), color);
    for (CView* field : FieldViews()) ShowForeground(field, color);
}

bool CDateTimeEditor::OnAction(EngineAction action) {
    // If Open refuses, Enter is reported as not handled.
    if (!open_) return action == EngineAction::Enter ? Open() : CControl::OnAction(action);
    switch (action) {
        case EngineAction::Left:
        case EngineAction::Right:
            // Going left adds 2 rather than subtracting 1, because the index is unsigned: from
            // field 0, (0 + 2) % 3 gives 2, the last field.
            FocusField((focusedField_ + (action == EngineAction::Right ? 1 : kFieldCount - 1)) % kFieldCount);
            return true;
        case EngineAction::Up:
        case EngineAction::Down:
            Step(focusedField_, action == EngineAction::Up);
            return true;
        case EngineAction::Enter:
            Commit();
            return true;
        case EngineAction::Escape:
            // Unlike the Cancel button, Escape sends no Activate; the owner hears only
            // ResumeRefresh.
            Close();
            return true;
        default:
            return false;
    }
}

void CDateTimeEditor::OnReleasedElsewhere(const PointerEvent& event) {
    // A release that hit no view leaves the editor open; one on any other control discards the
    // edit.
    if (event.hit && !event.hit->IsWithin(GetView())) Close();
}

// The order matters: the numbers are read before the fields show them, the popup is sized before
// FitHeight takes its height, and the fields join the focus chain before one gets the focus.
// Scrolling comes last, when the height is final.
bool CDateTimeEditor::Open() {
    if (!IsEnabled() || !GetValue().Time()) return false;
    open_ = true;
    numbers_ = Read(*GetValue().Time());
    NotifyAlways({.event = ControlEvent::SuspendRefresh});

    for (size_t field = 0; field < kFieldCount; ++field) ShowField(field);
    valueText_->GetView()->SetVisible(false);
    popup_->SetVisible(true);
    SizePopup();
    FitHeight();
    GetFocusChain().InsertAfter(GetView(), FieldViews());
    FocusField(0);
    ShowWhole();
    return true;
}

// Set and Cancel may have grown past the edge of the page.
void CDateTimeEditor::ShowWhole() {
    auto* list = FindAncestor<CVerticalListContainer>(GetView());
    const int before = list ? list->SettledOffset() : 0;
    // Scrolling may destroy the editor, so no member may be touched afterwards until the weak
    // reference has been checked. The list is looked up afresh for the same reason.
    const WeakView self = GetView();
    ScrollIntoView(self);
    if (!self) return;
    list = FindAncestor<CVerticalListContainer>(self);
    if (list) openingScroll_ = OpeningScroll{.before = before, .after = list->SettledOffset()};
}

void CDateTimeEditor::Close() {
    // Clearing open_ first makes a repeated call harmless, and FitHeight below relies on it to
    // pick the text line.
    if (!std::exchange(open_, false)) return;
    auto* list = FindAncestor<CVerticalListContainer>(GetView());
    const std::optional<OpeningScroll> opening = std::exchange(openingScroll_, std::nullopt);
    // A scroll still under way is the user's too, and is left to run.
    const bool untouched = list && opening && list->ScrollOffset() == opening->after;
    popup_->SetVisible(false);
    valueText_->GetView()->SetVisible(true);
    FitHeight();
    if (untouched) list->ScrollBackTo(opening->before);
    // The focus goes back to the editor before the fields leave the chain, so that it never rests
    // on a removed view.
    GetFocusChain().SetFocus(GetView());
    GetFocusChain().Remove(FieldViews());
    NotifyAlways({.event = ControlEvent::ResumeRefresh});
}

void CDateTimeEditor::Commit() {
    if (IsEnabled() && GetValue().Time()) {
        // Starting from the current value keeps the parts that Write does not touch: a date editor
        // preserves the hour, a time editor the day.
        efi::Time time = *GetValue().Time();
        Write(numbers_, time);
        SetValue(time);
        NotifyAlways({.event = ControlEvent::Activate, .value = time});
    }
    Close();
}

void CDateTimeEditor::Cancel() {
    NotifyAlways({.event = ControlEvent::Activate});
    Close();
}

std::array<CView*, CDateTimeEditor::kFieldCount> CDateTimeEditor::FieldViews() const {
    // Written out for three fields; a change of kFieldCount must be matched here.
    return {fields_[0]->GetView(), fields_[1]->GetView(), fields_[2]->GetView()};
}

void CDateTimeEditor::FocusField(size_t field) {
    focusedField_ = field;
    CView* focused = fields_[field]->GetView();
    for (CView* view : FieldViews()) {
        view->SetGlow(view == focused);
        ShowForeground(view, GetStyle().text.normal);
    }
    ShowForeground(focused, GetStyle().text.focused);
    GetFocusChain().SetFocus(focused);
}

void CDateTimeEditor::Step(size_t field, bool up) {
    // The range is worked out anew at each step, because the month and year bound the day.
    // Comparing with >= covers a day beyond the month's end: 31 with April showing steps up to 1.
    const FieldRule rule = RuleOf(field, numbers_);
    int& number = numbers_[field];
    if (up) {
        number = number >= rule.maximum ? rule.minimum : number + 1;
    } else {
        number = number <= rule.minimum ? rule.maximum : number - 1;
    }
    ShowField(field);
}

void CDateTimeEditor::ShowField(size_t field) {
    fields_[field]->SetText(Format(std::u16string_view(RuleOf(field, numbers_).format), numbers_[field]));
}

CDateEditor::FieldRule CDateEditor::RuleOf(size_t field, const Numbers& numbers) const {
    const auto [day, month, year] = numbers;
    const FieldRule rules[] = {
        {1, DaysInMonth(year, month), u" %02d "}, {1, 12, u" %02d "}, {kFirstYear, kLastYear, u"%04d"}};
    return rules[field];
}

// Stepping the month or the year leaves the day alone, so it may lie beyond the month's end.
void CDateEditor::Write(const Numbers& numbers, efi::Time& time) const {
    const auto [day, month, year] = numbers;
    // For example, 31 with February 2023 is stored as 28.
    time.day = static_cast<uint8_t>(std::min(day, DaysInMonth(year, month)));
    time.month = static_cast<uint8_t>(month);
    time.year = static_cast<uint16_t>(year);
}

CTimeEditor::FieldRule CTimeEditor::RuleOf(size_t field, const Numbers&) const {
    // The fields are independent here, so the other numbers are ignored. Stepping up from hour 23
    // gives 0 and leaves the date alone.
    constexpr FieldRule kRules[] = {{0, 23, u" %02d "}, {0, 59, u" %02d "}, {0, 59, u"%02d"}};
    return kRules[field];
}

void CTimeEditor::Write(const Numbers& numbers, efi::Time& time) const {
    const auto [hour, minute, second] = numbers;
    time.hour = static_cast<uint8_t>(hour);
    time.minute = static_cast<uint8_t>(minute);
    time.second = static_cast<uint8_t>(second);
}

}  // namespace ovani
