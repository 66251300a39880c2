// The numeric question of a text-mode page: a number typed over the old one, or stepped with plus and minus, in the
// question's display base and within its minimum and maximum. Its base, the edit control, is a field of typed text.
#pragma once

#include <string>

#include "engine/text/numbers.h"
#include "engine/text_setup/kinds/setup_control.h"

namespace ovani {

/// The text is edited as a whole: typing replaces it, Enter reports it, Esc and the arrows put the old one back.
class EditControl : public SetupControl {
public:
    ~EditControl() override;

    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    /// Losing the focus drops what was typed.
    Status SetFocus(bool focus) override;

    const std::u16string& Text() const { return text_; }

protected:
    /// Set by a subclass before `Initialize`.
    size_t maximumLength_ = 0;
    std::u16string text_;

    void BeginEdit();
    void EndEdit(bool restore);

private:
    std::u16string savedText_;  // as it was before the edit began
    int fieldWidth_ = 0;
    bool masked_ = false;
};

class NumericControl;

/// The class table of the numeric kind. The graphical setup may replace its entries when it starts.
struct NumericControlMethods {
    Status (*draw)(NumericControl& control);
    Status (*handleAction)(NumericControl& control, UiAction& action);
};
NumericControlMethods& NumericControlClass();

class NumericControl : public EditControl {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override { return NumericControlClass().draw(*this); }
    Status HandleAction(UiAction& action) override { return NumericControlClass().handleAction(*this, action); }
    int GetControlHeight(std::optional<int> frameWidth) override;

    /// What the class table holds until something replaces it.
    static Status DrawOnScreen(NumericControl& control);
    static Status HandleInput(NumericControl& control, UiAction& action);

    /// On a timer action outside an edit, counts down and at the end re-reads the value. Unsupported otherwise.
    Status RefreshOnTick(const UiAction& action);

    /// The value's text in the display base.
    std::u16string FormatValue(uint64_t value) const;
    bool InRange(uint64_t value) const;
    /// By one step up for Plus, down otherwise. Nothing changes when that would leave the range or wrap.
    bool StepValue(uint64_t& value, EngineAction direction) const;

    uint64_t Value() const { return value_; }
    NumberBase Base() const { return base_; }

private:
    /// What is stored, or when that is out of range the default, within the bounds.
    uint64_t ReadValue() const;
    uint64_t Clamp(uint64_t value) const;
    /// A signed value comes sign-extended from its size.
    uint64_t Widen(uint64_t raw) const;
    bool Less(uint64_t a, uint64_t b) const;
    Status Commit();
    Status Step(EngineAction direction);
    Status PassToEdit(UiAction& action) { return EditControl::HandleAction(action); }
    bool Accepts(char16_t character) const;

    uint64_t minimum_ = 0;
    uint64_t maximum_ = 0;
    uint64_t step_ = 0;
    size_t size_ = 1;
    NumberBase base_ = NumberBase::Hexadecimal;
    uint64_t value_ = 0;
};

}  // namespace ovani
