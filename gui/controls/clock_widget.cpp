/*
 * Shows the clock's date, weekday and time as three text boxes beside a small button, and reads
 * the clock again on a timer. ApplyAttributes places and fills the texts once the base class has
 * read the size and style; from then on the timer's callback renews them. A click, Enter and the
 * button all end in OnActivate, which notifies the owner.
 */
#include "gui/controls/clock_widget.h"

#include "gui/controls/button.h"
#include "gui/core/scale.h"
#include "gui/text/text_box.h"
#include "platform/base/calendar.h"
#include "platform/base/services.h"

namespace ovani {
namespace {

// In design pixels.
struct TextSlot {
    int x;
    int width;
    int height;
    int fontSize;
};

// The date and the weekday share this slot and differ only in their vertical place. The columns
// abut: the small texts end at 70, where the time starts, and 70 + 82 = 152 is where the button
// starts.
constexpr TextSlot kSmallText{.x = 0, .width = 70, .height = 15, .fontSize = 12};
constexpr TextSlot kLargeText{.x = 70, .width = 82, .height = 36, .fontSize = 32};
constexpr int kDateDrop = 4;
constexpr int kTimeRise = 2;
constexpr int kButtonX = 152;
constexpr int kButtonSide = 18;

// The index must lie between 0 and 6, as the array is read without a check.
std::u16string EnglishWeekday(int weekday) {
    constexpr const char16_t* kNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};
    return kNames[weekday];
}

WeekdayNamer weekdayNamer = EnglishWeekday;

CTextBox* CreateText(CView* parent, const TextSlot& slot) {
    auto* text = CreateWidget<CTextBox>(
        parent,
        TextStyle{.fontSize = ScaleY(slot.fontSize), .horizontalAlignment = Alignment::Center, .multiLine = false});
    text->GetView()->SetForegroundColor(kit2d::kWhite);
    text->GetView()->SetX(ScaleX(slot.x));
    text->GetView()->SetSize(ScaleX(slot.width), ScaleY(slot.height));
    return text;
}

void CenterAt(CTextBox& text, int y) { text.GetView()->SetY(ScaleY(y - text.GetView()->GetHeight() / 2)); }

}  // namespace

void SetWeekdayNamer(WeekdayNamer namer) { weekdayNamer = namer; }

CClockWidget::CClockWidget(CView* parent)
    : CInteractiveControl(parent),
      date_(CreateText(GetContentView(), kSmallText)),
      time_(CreateText(GetContentView(), kLargeText)),
      weekday_(CreateText(GetContentView(), kSmallText)),
      button_(CreateWidget<CButton>(GetContentView())) {
    SetFocusable(true);
    button_->GetView()->SetX(ScaleX(kButtonX));
    button_->GetView()->SetSize(ScaleX(kButtonSide), ScaleY(kButtonSide));
    // The button has no item of its own, so it is bound as a part, and its activation becomes the
    // clock's.
    button_->SetPartNotify([this](const ControlNotification& notification) {
        if (notification.event == ControlEvent::Activate) OnActivate();
    });
    const auto tick = [this] { ShowTime(); };
    timer_.StartCallbackTimer(1, tick, GetView());
}

CView* CClockWidget::GetContentContainer() { return date_->GetView(); }

void CClockWidget::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    for (const AttributeNode& attribute : attributes) {
        // Both codes fill the button's one picture, so the last non-empty one in the list stays.
        if (attribute.Code() == Attribute::Icon || attribute.Code() == Attribute::FocusedIcon) {
            ShowImage(button_->GetView(), attribute.Image());
        }
    }
    if (GetStyle().font) {
        // Only the font is taken over; the sizes set from the slots stay.
        for (CTextBox* text : {date_, time_, weekday_}) text->Style().font = GetStyle().font;
    }
    PlaceTexts();
    ShowTime();
}

// Must run after the height has been applied. For a height of 60 the positions asked for are 19,
// 28 and 45.
void CClockWidget::PlaceTexts() {
    const int height = GetView()->GetHeight();
    CenterAt(*date_, height / 4 + kDateDrop);
    CenterAt(*time_, height / 2 - kTimeRise);
    CenterAt(*weekday_, height / 4 + height / 2);
}

// A text that stays the same is not painted again.
void CClockWidget::ShowTime() {
    efi::Time now{};
    // If the clock can't be read, the earlier texts stay until a later tick succeeds.
    if (Failed(Runtime().GetTime(&now, nullptr))) return;
    date_->SetText(SetupValueToText(now, GuiValueType::Date).value_or(u""));
    time_->SetText(SetupValueToText(now, GuiValueType::HourMinute).value_or(u""));
    weekday_->SetText(weekdayNamer(DayOfWeek(now)));
}

void CClockWidget::SetState(ControlState state) {
    CControl::SetState(state);
    button_->SetState(state);
}

void CClockWidget::RefreshAppearance() {
    const auto& colors = GetStyle().text;
    // Hover wins over focus. A colour of 0 leaves the text as it is, which at first is white.
    const Color color = IsHovered() ? colors.hover : IsFocused() ? colors.focused : colors.normal;
    for (CTextBox* text : {date_, time_, weekday_}) ShowForeground(text->GetView(), color);
}

void CClockWidget::OnHoverChanged(const PointerEvent& event) {
    // The base class has already changed the hover flag, so it tells entering from leaving.
    if (IsHovered()) {
        CGuiObject::OnPointerMove(event);
    } else {
        CGuiObject::OnPointerLeave(event);
    }
}

void CClockWidget::OnActivate() {
    // Notify does not look at the enabled state, so it is tested here.
    if (IsEnabled()) Notify({.event = ControlEvent::Activate});
}

bool CClockWidget::OnAction(EngineAction action) {
    if (action != EngineAction::Enter) return CControl::OnAction(action);
    OnActivate();
    return true;
}

}  // namespace ovani
