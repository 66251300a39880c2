#include "setupui/questions/engine_date_time.h"

#include "engine/questions/control_values.h"
#include "engine/text_setup/page_lookup.h"
#include "engine/ui/action.h"

namespace ovani {
namespace {

template <typename Control>
Status DrawNothing(Control&) {
    return Status::Unsupported;
}

// The ticks of a date or time: none while it is edited, has no interval, or a box of the page owns the input.
Status RefreshOnTick(DateTimeControl& control, const UiAction& action) {
    if (control.IsEditing() || control.Record().flags.refreshTicks == 0 || CurrentPageHasModalControl())
        return Status::Unsupported;
    return control.RefreshOnTick(action);
}

template <typename Control, Status (*kEditInput)(Control&, UiAction&)>
Status DateTimeAction(Control& control, UiAction& action) {
    if (action.Ticks()) return RefreshOnTick(control, action);
    if ((action.Key() || action.Mouse()) && control.HasFocus()) return kEditInput(control, action);
    return Status::Unsupported;
}

/// A pointer event counts only as Enter on the control's own row.
EngineAction CodeOf(const DateTimeControl& control, const UiAction& action) {
    if (action.Key()) return action.Meaning();
    const MouseAction* mouse = action.Mouse();
    if (mouse && action.Meaning() == EngineAction::Enter && mouse->cell.row == control.Area().row)
        return EngineAction::Enter;
    return EngineAction::None;
}

void NextField(DateTimeControl& control, bool backwards) {
    const uint8_t field = control.SelectedField();
    if (backwards) {
        control.SelectField(field == DateTimeControl::kFirstField ? DateTimeControl::kLastField : field - 1);
    } else {
        control.SelectField(field == DateTimeControl::kLastField ? DateTimeControl::kFirstField : field + 1);
    }
}

void CommitWhenEditing(DateTimeControl& control) {
    if (control.IsEditing()) control.CommitDigits();
}

}  // namespace

void PatchDateTimeMethods() {
    DateControlClass().draw = DrawNothing<DateControl>;
    DateControlClass().handleAction = DateControlAction;
    TimeControlClass().handleAction = TimeControlAction;
    NumericControlClass().draw = DrawNothing<NumericControl>;
    NumericControlClass().handleAction = RefreshTimedControl;
}

Status TimeControlAction(TimeControl& control, UiAction& action) {
    return DateTimeAction<TimeControl, HandleTimeEditInput>(control, action);
}

Status DateControlAction(DateControl& control, UiAction& action) {
    return DateTimeAction<DateControl, HandleDateEditInput>(control, action);
}

Status RefreshTimedControl(NumericControl& control, UiAction& action) {
    if (!action.Ticks() || control.IsEditing() || CurrentPageHasModalControl()) return Status::Unsupported;
    return control.RefreshOnTick(action);
}

Status HandleTimeEditInput(TimeControl& control, UiAction& action) {
    if (control.Record().flags.readOnly) return Status::Unsupported;
    efi::Time time{};
    static_cast<void>(ReadDateTimeControl(control.Record(), time));
    Status status = Status::Success;
    switch (CodeOf(control, action)) {
        case EngineAction::Tab:
            CommitWhenEditing(control);
            NextField(control, false);
            break;
        case EngineAction::ShiftTab:
            CommitWhenEditing(control);
            NextField(control, true);
            break;
        case EngineAction::Enter:
            control.CommitDigits();
            NextField(control, false);
            break;
        case EngineAction::Plus:
            CommitWhenEditing(control);
            control.Increment();
            control.SetEditing(true);
            break;
        case EngineAction::Minus:
            CommitWhenEditing(control);
            control.Decrement();
            control.SetEditing(true);
            break;
        case EngineAction::Escape:
            if (!control.IsEditing()) return Status::Unsupported;
            control.SetEditing(false);
            break;
        case EngineAction::Digit:
            if (!control.IsEditing()) {
                control.SetEditing(true);
                control.StartDigits();
            }
            control.ShiftDigit(action.Key()->unicodeChar);
            status = control.Draw();
            break;
        default:
            CommitWhenEditing(control);
            return Status::Unsupported;
    }
    control.ResetFieldBounds();
    return status;
}

Status HandleDateEditInput(DateControl& control, UiAction& action) {
    if (control.Record().flags.readOnly) return Status::Unsupported;
    switch (CodeOf(control, action)) {
        case EngineAction::Tab:
            CommitWhenEditing(control);
            NextField(control, false);
            return Status::Success;
        case EngineAction::ShiftTab:
            CommitWhenEditing(control);
            NextField(control, true);
            return Status::Success;
        case EngineAction::Enter:
            NextField(control, false);
            return Status::Success;
        case EngineAction::Plus:
            control.Increment();
            control.SetEditing(true);
            return Status::Success;
        case EngineAction::Minus:
            control.Decrement();
            control.SetEditing(true);
            return Status::Success;
        case EngineAction::Escape:
            if (!control.IsEditing()) return Status::Unsupported;
            control.SetEditing(false);
            return Status::Success;
        case EngineAction::Digit:
            if (!control.IsEditing()) {
                control.SetEditing(true);
                DateEditDigits().clear();
                control.StartDigits();
            }
            control.ShiftDigit(action.Key()->unicodeChar);
            // After the patch this draws nothing and commits nothing: the graphical editor shows the digits.
            return control.Draw();
        default:
            return Status::Unsupported;
    }
}

}  // namespace ovani
