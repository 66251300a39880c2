// The password and string questions of a text-mode page, which are edited in a popup. A password is asked for as the
// engine stores it: the current one first when one is set, then the new one twice. No copy of one is left in memory.
#pragma once

#include <optional>
#include <string>

#include "engine/text_setup/kinds/setup_control.h"

namespace ovani {

class PasswordControl : public SetupControl {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

    /// Whether the entry is the stored password, compared in the form in which it is stored.
    bool PasswordMatches(std::u16string_view entry) const;
    bool HasStoredValue() const;

private:
    size_t FieldSize() const;
    bool IsSetupOrDrivePassword() const;
    void RunDialogue();
    /// Nothing when the user cancelled.
    std::optional<std::u16string> Ask(StringId prompt) const;
    bool InRange(size_t length) const;
    void Accept(const std::u16string& password);
};

class StringControl : public SetupControl {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

    const std::u16string& Value() const { return value_; }

private:
    void ReadValue();
    Status Edit();

    std::u16string value_;
};

/// Asks for one line of text in a popup, masked or not; nothing when the user cancelled. `record` gives the maximum
/// length, and its strings the title unless `title` is given.
std::optional<std::u16string> EditTextInPopup(const ControlRecord& record, std::u16string_view text, bool masked,
                                              std::optional<std::u16string> title = std::nullopt);

}  // namespace ovani
