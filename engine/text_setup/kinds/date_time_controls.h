// The date and time questions of a text-mode page. One field is selected at a time; plus and minus step it, typed
// digits replace it, and every change goes at once to where the question keeps its value, which may be the real-time
// clock. The graphical setup drives the same stepping and committing from its own editors.
#pragma once

#include <string>

#include "engine/text_setup/kinds/setup_control.h"

namespace ovani {

/// The digits typed into the selected field, shared by every control of a kind and by the graphical editors: two for
/// a field of the time, or the month or day; four for the year.
std::u16string& TimeEditDigits();
std::u16string& DateEditDigits();

class DateTimeControl : public SetupControl {
public:
    enum Field : uint8_t { kFirstField = 0, kLastField = 2 };

    Status Initialize(const ControlRecord& record) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

    /// Moves the selected field up or down by one, and writes the result.
    virtual void Increment() = 0;
    virtual void Decrement() = 0;
    /// Writes the typed digits into the selected field and ends the edit; nothing when none are pending.
    virtual void CommitDigits() = 0;

    uint8_t SelectedField() const { return field_; }
    void SelectField(uint8_t field) { field_ = field; }
    /// An edit that ends without a commit leaves the value as the steps wrote it.
    void SetEditing(bool editing);
    Status SetFocus(bool focus) override;
    /// On a timer action outside an edit, counts down and at the end re-reads the value. Unsupported otherwise.
    Status RefreshOnTick(const UiAction& action);

protected:
    /// The text-mode handling that both kinds share. `ShiftDigit` puts a typed digit into the digit buffer.
    Status HandleInputCommon(UiAction& action);
    virtual void StartDigits() = 0;
    virtual void ShiftDigit(char16_t digit) = 0;
    /// Writes the value, and runs the form callback of a question that keeps it in its variable. A refusal that puts
    /// back the value from before the edit leaves no change behind.
    void Store(const efi::Time& time);
    /// Before the first write of an edit: the form callback that ends it sees the value from before its first step,
    /// and a refusal puts that back.
    void SaveOldValueOnce();
    /// A step of a question whose driver is asked at the commit counts as a change only when the edit ends.
    Status WriteStep(const efi::Time& time);
    void DrawTemplate(std::u16string_view pattern, TextAttribute& fieldColors, TextAttribute& otherColors,
                      ConditionResult state);

    uint8_t field_ = kFirstField;
    bool oldValueSaved_ = false;

private:
    bool AsksDriver() const;
    /// The question's bytes among the working values.
    Bytes FieldBytes() const;
    /// An edit that ends unasked keeps what its steps wrote, and that is a change.
    void KeepSteps();

    // The field as it was before the edit's first write, and whether a step has changed it since.
    Bytes beforeEdit_;
    bool stepsHeld_ = false;
};

class DateControl;
class TimeControl;

/// The class tables of the two kinds. The graphical setup may replace their entries when it starts.
template <typename Control>
struct DateTimeControlMethods {
    Status (*draw)(Control& control);
    Status (*handleAction)(Control& control, UiAction& action);
};
DateTimeControlMethods<DateControl>& DateControlClass();
DateTimeControlMethods<TimeControl>& TimeControlClass();

class DateControl : public DateTimeControl {
public:
    Status Draw() override { return DateControlClass().draw(*this); }
    Status HandleAction(UiAction& action) override { return DateControlClass().handleAction(*this, action); }

    void Increment() override;
    void Decrement() override;
    void CommitDigits() override;

    static Status DrawOnScreen(DateControl& control);
    static Status HandleInput(DateControl& control, UiAction& action) { return control.HandleInputCommon(action); }

    void StartDigits() override;
    void ShiftDigit(char16_t digit) override;

private:
    void SetDigits(const efi::Time& date);
    /// Writes a stepped date, and when the clock refuses it tries the nearest days that exist.
    void WriteStepped(efi::Time date, const efi::Time& original, bool down);
};

class TimeControl : public DateTimeControl {
public:
    Status Draw() override { return TimeControlClass().draw(*this); }
    Status HandleAction(UiAction& action) override { return TimeControlClass().handleAction(*this, action); }

    void Increment() override;
    void Decrement() override;
    void CommitDigits() override;

    static Status DrawOnScreen(TimeControl& control);
    static Status HandleInput(TimeControl& control, UiAction& action);
    /// Also widens the field bounds again.
    Status SetFocus(bool focus) override;

    void StartDigits() override;
    void ShiftDigit(char16_t digit) override;

    /// A graphical editor may narrow the range of a field; each change of the field selection resets it.
    void SetFieldBounds(uint16_t lower, uint16_t upper) { lower_ = lower, upper_ = upper; }
    void ResetFieldBounds() { SetFieldBounds(0, 0xFFFF); }
    const efi::Time& LastRead() const { return time_; }

private:
    uint8_t& FieldOf(efi::Time& time) const;
    uint8_t FieldLimit() const;

    efi::Time time_{};
    uint16_t lower_ = 0;
    uint16_t upper_ = 0xFFFF;
};

}  // namespace ovani
