// The controls of a text-mode page that hold no edited value: a text in two columns, a label, a link to another page,
// an action for the form's driver, and a button that loads the defaults of its page.
#pragma once

#include <string>

#include "engine/text_setup/kinds/setup_control.h"

namespace ovani {

/// Never takes the focus; a refresh draws it anew with fresh strings.
class TextControl : public SetupControl {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    Status SetFocus(bool) override { return Status::Unsupported; }
    int GetControlHeight(std::optional<int> frameWidth) override;

    /// Replaces each text that is given.
    void SetTexts(const std::u16string* prompt, const std::u16string* second);

private:
    void FetchTexts();
    int SecondWidth() const;

    std::u16string prompt_;
    std::u16string second_;
};

/// A line of text that the focus can rest on. The label, action and reset button draw alike.
class LabelControl : public SetupControl {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

protected:
    virtual std::u16string Text() const;
};

/// A label that acts: its help is the record's, else the opcode's.
class ButtonControl : public LabelControl {
public:
    Status Initialize(const ControlRecord& record) override;

protected:
    std::u16string Text() const override { return Prompt(); }
};

/// Sends the driver its CHANGING and CHANGED, and routes its configuration string.
class ActionControl : public ButtonControl {
public:
    Status HandleAction(UiAction& action) override;
};

/// Loads the defaults of the store that it names into every question of its page.
class ResetButton : public ButtonControl {
public:
    Status HandleAction(UiAction& action) override;
};

/// Opens the page that it names, marked with a pointer in the indent left of it.
class SubmenuControl : public SetupControl {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

private:
    Status Enter();
};

}  // namespace ovani
