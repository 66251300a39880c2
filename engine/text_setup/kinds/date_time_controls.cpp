#include "engine/text_setup/kinds/date_time_controls.h"

#include <algorithm>
#include <utility>

#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/numbers.h"
#include "engine/text/style.h"
#include "engine/ui/action.h"
#include "engine/variables/cache.h"
#include "platform/base/calendar.h"
#include "platform/base/format.h"
#include "strings/advanced_mode.h"

namespace ovani {
namespace {

constexpr StringId kWeekdayNames[] = {str::kSunday,   str::kMonday, str::kTuesday, str::kWednesday,
                                      str::kThursday, str::kFriday, str::kSaturday};
constexpr int kLastMonth = 12;
constexpr int kLastDay = 31;
constexpr int kLastYear = 9999;
constexpr int kFirstUncertainDay = 29;
constexpr size_t kYearDigits = 4;
constexpr size_t kFieldDigits = 2;

enum DateField : uint8_t { kMonth = 0, kDay = 1, kYear = 2 };
enum TimeField : uint8_t { kHour = 0, kMinute = 1, kSecond = 2 };

bool StoredInVariable(const ControlRecord& record) {
    return (record.opcode.As<efi::IfrDateTime>().flags & efi::kIfrStorageMask) == efi::kIfrStorageNormal;
}

unsigned DigitsValue(std::u16string_view digits) {
    return static_cast<unsigned>(TextToNumber(digits, NumberBase::Decimal));
}

}  // namespace

std::u16string& TimeEditDigits() {
    static std::u16string digits;
    return digits;
}

std::u16string& DateEditDigits() {
    static std::u16string digits;
    return digits;
}

DateTimeControlMethods<DateControl>& DateControlClass() {
    static DateTimeControlMethods<DateControl> methods{.draw = DateControl::DrawOnScreen,
                                                       .handleAction = DateControl::HandleInput};
    return methods;
}

DateTimeControlMethods<TimeControl>& TimeControlClass() {
    static DateTimeControlMethods<TimeControl> methods{.draw = TimeControl::DrawOnScreen,
                                                       .handleAction = TimeControl::HandleInput};
    return methods;
}

Status DateTimeControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    record_.help = IfrHelpToken(record.opcode);
    field_ = kFirstField;
    focus_ = editing_ = false;
    return Status::Success;
}

Status DateTimeControl::SetFocus(bool focus) {
    if (focus && State() != ConditionResult::Shown) return Status::Unsupported;
    if (focus && focus_) return Status::Success;
    if (!focus) KeepSteps();
    focus_ = focus;
    field_ = kFirstField;
    return Status::Success;
}

int DateTimeControl::GetControlHeight(std::optional<int> frameWidth) {
    static_cast<void>(frameWidth);
    const int width = std::max(ValueColumn() - FrameColumn() - kEditIndent, 1);
    return std::max(static_cast<int>(WrapText(Prompt(), width).size()), 1);
}

Status DateTimeControl::RefreshOnTick(const UiAction& action) {
    if (!action.Ticks() || editing_ || !RefreshDue(action)) return Status::Unsupported;
    return RefreshControlValue(record_);
}

bool DateTimeControl::AsksDriver() const { return record_.flags.callback && StoredInVariable(record_); }

Bytes DateTimeControl::FieldBytes() const {
    const QuestionField field = ovani::FieldOf(record_);
    Bytes bytes(field.width);
    static_cast<void>(VariableFieldGet(field.variable, field.offset, bytes));
    return bytes;
}

void DateTimeControl::SaveOldValueOnce() {
    if (oldValueSaved_) return;
    SaveValueBeforeChange(&record_);
    if (AsksDriver()) beforeEdit_ = FieldBytes();
    oldValueSaved_ = true;
}

Status DateTimeControl::WriteStep(const efi::Time& time) {
    ChangeHold hold;
    const Status status = WriteDateTimeControl(record_, time);
    if (AsksDriver()) {
        stepsHeld_ = true;
    } else {
        hold.Release();
    }
    return status;
}

void DateTimeControl::KeepSteps() {
    if (!std::exchange(stepsHeld_, false)) return;
    const Bytes stepped = FieldBytes();
    if (stepped == beforeEdit_) return;
    const QuestionField field = ovani::FieldOf(record_);
    static_cast<void>(VariableFieldSet(field.variable, field.offset, stepped));
}

void DateTimeControl::Store(const efi::Time& time) {
    SaveOldValueOnce();
    oldValueSaved_ = false;
    stepsHeld_ = false;
    ChangeHold hold;
    const bool written = Succeeded(WriteDateTimeControl(record_, time));
    const bool refused = written && AsksDriver() && Failed(FormCallbackForControl(record_, CallbackAction::Changing));
    if (!refused || FieldBytes() != beforeEdit_) hold.Release();
}

void DateTimeControl::SetEditing(bool editing) {
    editing_ = editing;
    if (editing) return;
    oldValueSaved_ = false;
    KeepSteps();
}

void DateTimeControl::DrawTemplate(std::u16string_view pattern, TextAttribute& fieldColors, TextAttribute& otherColors,
                                   ConditionResult state) {
    TextAttribute prompt =
        (focus_ ? colors_.focusedLabelForeground : colors_.labelForeground) | colors_.controlBackground;
    otherColors = colors_.controlForeground | colors_.controlBackground;
    fieldColors = focus_ ? colors_.selectedForeground | colors_.selectedBackground : otherColors;
    if (state == ConditionResult::GrayedOut) {
        for (TextAttribute* colors : {&prompt, &otherColors, &fieldColors})
            *colors = static_cast<TextAttribute>((*colors & paper::kMask) | ink::kDarkGray);
    }
    DrawPrompt(Prompt(), prompt);
    ScreenWriteText(area_.column + ValueColumn(), area_.row, pattern, otherColors);
}

Status DateTimeControl::HandleInputCommon(UiAction& action) {
    if (action.Ticks()) return RefreshOnTick(action);
    if (!focus_ || record_.flags.readOnly) return Status::Unsupported;
    const EngineAction meaning = KeyOrClick(action);
    if (action.Mouse() && meaning != EngineAction::Enter) {
        CommitDigits();
        return Status::Unsupported;
    }
    switch (meaning) {
        case EngineAction::ShiftTab:
            CommitDigits();
            field_ = field_ == kFirstField ? kLastField : field_ - 1;
            return Status::Success;
        case EngineAction::Enter:
        case EngineAction::Tab:
            CommitDigits();
            field_ = field_ == kLastField ? kFirstField : field_ + 1;
            return Status::Success;
        case EngineAction::Plus:
            CommitDigits();
            Increment();
            editing_ = true;
            return Status::Success;
        case EngineAction::Minus:
            CommitDigits();
            Decrement();
            editing_ = true;
            return Status::Success;
        case EngineAction::Escape:
            if (!editing_) return Status::Unsupported;
            SetEditing(false);
            return Status::Success;
        case EngineAction::Digit:
            if (!editing_) {
                editing_ = true;
                StartDigits();
            }
            ShiftDigit(action.Key()->unicodeChar);
            return Draw();
        default:
            CommitDigits();
            return Status::Unsupported;
    }
}

Status TimeControl::HandleInput(TimeControl& control, UiAction& action) {
    const Status status = control.HandleInputCommon(action);
    if (!action.Ticks()) control.ResetFieldBounds();
    return status;
}

Status TimeControl::SetFocus(bool focus) {
    const Status status = DateTimeControl::SetFocus(focus);
    if (Succeeded(status)) ResetFieldBounds();
    return status;
}

uint8_t& TimeControl::FieldOf(efi::Time& time) const {
    if (field_ == kHour) return time.hour;
    return field_ == kMinute ? time.minute : time.second;
}

uint8_t TimeControl::FieldLimit() const { return field_ == kHour ? 23 : 59; }

Status TimeControl::DrawOnScreen(TimeControl& control) {
    if (!control.editing_) static_cast<void>(ReadDateTimeControl(control.record_, control.time_));
    const ConditionResult state = control.State();
    if (!IsVisible(state)) return Status::Unsupported;
    TextAttribute selected = 0, other = 0;
    control.DrawTemplate(u"[  :  :  ]", selected, other, state);
    const int column = control.area_.column + ValueColumn() + 1;
    const uint8_t values[] = {control.time_.hour, control.time_.minute, control.time_.second};
    for (uint8_t field = kHour; field <= kSecond; ++field) {
        const bool isSelected = control.focus_ && field == control.field_;
        const std::u16string text = isSelected && control.editing_ ? TimeEditDigits() : FormatTwoDigits(values[field]);
        ScreenWriteText(column + 3 * field, control.area_.row, text, isSelected ? selected : other);
    }
    ScreenMarkRowsDirty(control.area_.row, control.area_.row);
    return DrawResult(state);
}

void TimeControl::Increment() {
    editing_ = true;
    if (Succeeded(ReadDateTimeControl(record_, time_))) {
        SaveOldValueOnce();
        uint8_t& value = FieldOf(time_);
        value = value >= FieldLimit() ? 0 : value + 1;
        TimeEditDigits() = FormatTwoDigits(value);
        static_cast<void>(WriteStep(time_));
    }
    editing_ = false;
}

void TimeControl::Decrement() {
    editing_ = true;
    if (Succeeded(ReadDateTimeControl(record_, time_))) {
        SaveOldValueOnce();
        uint8_t& value = FieldOf(time_);
        value = value > lower_ && value > 0 ? value - 1 : FieldLimit();
        TimeEditDigits() = FormatTwoDigits(value);
        static_cast<void>(WriteStep(time_));
    }
    editing_ = false;
}

void TimeControl::CommitDigits() {
    if (!editing_) return;
    if (Succeeded(ReadDateTimeControl(record_, time_))) {
        FieldOf(time_) = static_cast<uint8_t>(std::min(DigitsValue(TimeEditDigits()), 0xFFu));
        Store(time_);
    }
    editing_ = false;
}

void TimeControl::StartDigits() {
    static_cast<void>(ReadDateTimeControl(record_, time_));
    TimeEditDigits() = Format(u"%d", FieldOf(time_));
}

void TimeControl::ShiftDigit(char16_t digit) {
    std::u16string& digits = TimeEditDigits();
    if (digits.size() >= kFieldDigits) digits.erase(0, digits.size() - kFieldDigits + 1);
    digits += digit;
}

Status DateControl::DrawOnScreen(DateControl& control) {
    efi::Time date{};
    static_cast<void>(ReadDateTimeControl(control.record_, date));
    const ConditionResult state = control.State();
    if (!IsVisible(state)) return Status::Unsupported;
    std::u16string weekday = GetString(kOwnPackage, kWeekdayNames[DayOfWeek(date)]);
    if (weekday.empty()) weekday = u" ";
    TextAttribute selected = 0, other = 0;
    control.DrawTemplate(Format(u"[%s XX/XX/XXXX]", weekday), selected, other, state);

    const int column = control.area_.column + ValueColumn() + TextCells(weekday) + 2;
    const std::u16string texts[] = {FormatTwoDigits(date.month), FormatTwoDigits(date.day),
                                    date.year < 1000 ? Format(u"%04d", date.year) : Format(u"%d", date.year)};
    for (uint8_t field = kMonth; field <= kYear; ++field) {
        const bool isSelected = control.focus_ && field == control.field_;
        const std::u16string& text = isSelected && control.editing_ ? DateEditDigits() : texts[field];
        ScreenWriteText(column + 3 * field, control.area_.row, text, isSelected ? selected : other);
    }
    ScreenMarkRowsDirty(control.area_.row, control.area_.row);
    return DrawResult(state);
}

void DateControl::SetDigits(const efi::Time& date) {
    if (field_ == kYear) {
        DateEditDigits() = Format(u"%04d", date.year);
    } else {
        DateEditDigits() = FormatTwoDigits(field_ == kMonth ? date.month : date.day);
    }
}

void DateControl::WriteStepped(efi::Time date, const efi::Time& original, bool down) {
    if (Succeeded(WriteStep(date))) return;
    if (down) {
        // 31 March less a month is no date; the last day that February has is.
        while (date.day >= kFirstUncertainDay) {
            --date.day;
            if (field_ == kDay) SetDigits(date);
            if (Succeeded(WriteStep(date))) return;
        }
    } else {
        date.day = 1;
        if (Succeeded(WriteStep(date))) return;
    }
    // Nothing near it exists: the step is undone, whichever field it was.
    SetDigits(original);
    static_cast<void>(WriteStep(original));
}

void DateControl::Increment() {
    efi::Time date{};
    if (Failed(ReadDateTimeControl(record_, date))) return;
    SaveOldValueOnce();
    const efi::Time original = date;
    if (field_ == kMonth) date.month = date.month >= kLastMonth ? 1 : date.month + 1;
    if (field_ == kDay) date.day = date.day >= kLastDay ? 1 : date.day + 1;
    if (field_ == kYear) date.year = date.year >= kLastYear ? 0 : date.year + 1;
    SetDigits(date);
    WriteStepped(date, original, false);
}

void DateControl::Decrement() {
    efi::Time date{};
    if (Failed(ReadDateTimeControl(record_, date))) return;
    SaveOldValueOnce();
    const efi::Time original = date;
    if (field_ == kMonth) date.month = date.month <= 1 ? kLastMonth : date.month - 1;
    if (field_ == kDay) date.day = date.day <= 1 ? kLastDay : date.day - 1;
    if (field_ == kYear) date.year = date.year == 0 ? kLastYear : date.year - 1;
    SetDigits(date);
    WriteStepped(date, original, true);
}

void DateControl::CommitDigits() {
    if (!editing_) return;
    efi::Time date{};
    if (Succeeded(ReadDateTimeControl(record_, date))) {
        const unsigned value = DigitsValue(DateEditDigits());
        if (field_ == kMonth) date.month = static_cast<uint8_t>(std::min(value, 0xFFu));
        if (field_ == kDay) date.day = static_cast<uint8_t>(std::min(value, 0xFFu));
        if (field_ == kYear) date.year = static_cast<uint16_t>(std::min(value, 0xFFFFu));
        Store(date);
    }
    editing_ = false;
}

void DateControl::StartDigits() {
    efi::Time date{};
    static_cast<void>(ReadDateTimeControl(record_, date));
    DateEditDigits() =
        field_ == kYear ? Format(u"%04d", date.year) : Format(u"%d", field_ == kMonth ? date.month : date.day);
}

void DateControl::ShiftDigit(char16_t digit) {
    std::u16string& digits = DateEditDigits();
    const size_t keep = (field_ == kYear ? kYearDigits : kFieldDigits) - 1;
    if (digits.size() > keep) digits.erase(0, digits.size() - keep);
    digits += digit;
}

}  // namespace ovani
