#include "engine/text_setup/kinds/text_entry_controls.h"

#include <algorithm>

#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/style.h"
#include "engine/text_setup/services.h"
#include "engine/ui/action.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/messages.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "platform/base/strings.h"
#include "strings/text_setup.h"

namespace ovani {
namespace {

constexpr int kPromptMargin = 2;
constexpr int kValueMargin = 4;

void UpperCase(std::u16string& text) {
    for (char16_t& character : text) {
        if (character >= u'a' && character <= u'z') character = static_cast<char16_t>(character - u'a' + u'A');
    }
}

/// Wipes a password when it goes out of scope.
struct SecretText {
    std::u16string text;
    ~SecretText() { Wipe(text); }
};

}  // namespace

std::optional<std::u16string> EditTextInPopup(const ControlRecord& record, std::u16string_view text, bool masked,
                                              std::optional<std::u16string> title) {
    UiEditBox box;
    box.SetText(text);
    box.SetMasked(masked);
    const Status initialized = title ? box.Initialize(record, std::move(*title)) : box.Initialize(record);
    if (Failed(initialized)) return std::nullopt;

    std::optional<bool> accepted;
    box.SetCallback(
        [&accepted](const UiResultRecord& result) { accepted = std::holds_alternative<ui::TextChanged>(result); });
    UiAction action;
    bool drawn = false;
    while (!accepted) {
        action.ClearAction();
        if (!drawn) {
            box.Draw();
            ScreenFlush();
            ScreenShowCursor(box.Cursor(), box.Colors());
            drawn = true;
        }
        if (!action.GetAction()) continue;
        if (Succeeded(box.HandleAction(action))) drawn = false;
    }
    ScreenHideCursor();
    if (!*accepted) return std::nullopt;
    return box.Text();
}

Status PasswordControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    record_.help = IfrHelpToken(record.opcode);
    return Status::Success;
}

Status PasswordControl::Draw() {
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    const std::u16string prompt = GetString(record_.handle, IfrPromptToken(record_.opcode));
    if (prompt.empty()) return Status::OutOfResources;
    return DrawLine(prompt, state);
}

Status PasswordControl::HandleAction(UiAction& action) {
    if (action.Ticks() || !focus_ || record_.flags.readOnly) return Status::Unsupported;
    if (KeyOrClick(action) != EngineAction::Enter) return Status::Unsupported;
    RunDialogue();
    return Status::Success;
}

int PasswordControl::GetControlHeight(std::optional<int> frameWidth) {
    const int frame = frameWidth.value_or(area_.width + kControlIndent + 2);
    return std::max(static_cast<int>(WrapText(Prompt(), std::max(frame - kPromptMargin, 1)).size()), 1);
}

size_t PasswordControl::FieldSize() const { return 2 * IfrMaximum(record_.opcode); }

bool PasswordControl::IsSetupOrDrivePassword() const {
    return record_.variable == var::kPasswords || record_.variable == var::kDriveSecurity;
}

bool PasswordControl::HasStoredValue() const {
    Bytes stored(FieldSize());
    if (Failed(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), stored))) return false;
    const bool set = std::any_of(stored.begin(), stored.end(), [](uint8_t byte) { return byte != 0; });
    Wipe(stored);
    return set;
}

bool PasswordControl::PasswordMatches(std::u16string_view entry) const {
    const size_t size = FieldSize();
    Bytes stored(size);
    if (Failed(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), stored))) return false;
    SecretText typed{std::u16string(entry)};
    if (IsSetupOrDrivePassword()) UpperCase(typed.text);
    Bytes given(size);
    if (IsEnginePasswordQuestion(record_)) {
        given = EncodePassword(typed.text, size);
    } else {
        CopyBytes(given, BytesOfElements(typed.text));
    }
    const bool equal = stored == given;
    Wipe(stored);
    Wipe(given);
    return equal;
}

std::optional<std::u16string> PasswordControl::Ask(StringId prompt) const {
    return EditTextInPopup(record_, {}, true, GetString(kOwnPackage, prompt));
}

bool PasswordControl::InRange(size_t length) const {
    return length >= IfrMinimum(record_.opcode) && length <= IfrMaximum(record_.opcode);
}

void PasswordControl::RunDialogue() {
    const bool drive = record_.variable == var::kDriveSecurity;
    // A drive keeps its passwords itself: it says whether one is set, and checks the one typed.
    const TextSetupServices& services = TextSetup();
    const bool askDrive = drive && services.drivePasswordSet && services.checkDrivePassword;
    const bool stored = askDrive ? services.drivePasswordSet(record_) : HasStoredValue();
    if (stored) {
        std::optional<std::u16string> current = Ask(str::kEnterCurrentPassword);
        if (!current) return;
        SecretText entered{std::move(*current)};
        Wipe(*current);  // a short text is copied, not moved, and stays behind
        if (IsSetupOrDrivePassword()) UpperCase(entered.text);
        const bool matches =
            askDrive ? Succeeded(services.checkDrivePassword(record_, entered.text)) : PasswordMatches(entered.text);
        if (!matches) {
            ShowMessageBox(msg::kInvalidPassword, BoxType::Ok);
            return;
        }
    }

    SecretText fresh;
    bool skipConfirmation = false;
    for (;;) {
        std::optional<std::u16string> entry = Ask(str::kCreateNewPassword);
        if (!entry) return;
        Wipe(fresh.text);  // the entry refused before, which a short new one would only partly cover
        fresh.text = std::move(*entry);
        Wipe(*entry);
        if (IsSetupOrDrivePassword()) UpperCase(fresh.text);
        if (!fresh.text.empty() || drive) break;
        if (!stored) {
            ShowMessageBox(msg::kInvalidPassword, BoxType::Ok);
            return;
        }
        if (AskYesNo(msg::kClearOldPassword)) {
            skipConfirmation = true;
            break;
        }
    }
    if (!fresh.text.empty() && !InRange(fresh.text.size())) {
        ShowMessageBox(msg::kInvalidInputRange, BoxType::Ok);
        return;
    }

    // An empty new password for a drive clears it, which is confirmed like any other.
    SecretText confirmation;
    if (!skipConfirmation) {
        std::optional<std::u16string> entry = Ask(str::kConfirmNewPassword);
        if (!entry) return;
        confirmation.text = std::move(*entry);
        Wipe(*entry);
        if (IsSetupOrDrivePassword()) UpperCase(confirmation.text);
    }
    if (confirmation.text != fresh.text) {
        ShowMessageBox(msg::kInvalidPassword, BoxType::Ok);
        return;
    }
    Accept(fresh.text);
}

void PasswordControl::Accept(const std::u16string& password) {
    StashCallbackString(&record_, password);
    SaveValueBeforeChange(&record_);
    Report(ui::TextChanged{record_.variable, IfrQuestionOffset(record_), FieldSize(), password});
    if (TextSetup().refreshDriveSecurityPage) TextSetup().refreshDriveSecurityPage();
    if (!RunFormCallback()) return;
    editing_ = false;
}

Status StringControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    record_.help = IfrHelpToken(record.opcode);
    ReadValue();
    return Status::Success;
}

void StringControl::ReadValue() {
    Bytes stored(IfrStorageWidth(record_.opcode));
    value_.clear();
    if (Failed(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), stored))) return;
    for (size_t i = 0; i + 1 < stored.size(); i += 2) {
        const auto character = static_cast<char16_t>(stored[i] | (stored[i + 1] << 8));
        if (character == 0) break;
        value_ += character;
    }
}

Status StringControl::Draw() {
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    const TextAttribute valueForeground = focus_ ? colors_.focusedLabelForeground : colors_.labelForeground;
    const TextAttribute selected = colors_.selectedForeground | colors_.selectedBackground;
    ReadValue();
    TextAttribute prompt = focus_ && value_.empty() ? selected : valueForeground | colors_.controlBackground;
    TextAttribute value = focus_ ? selected : valueForeground | colors_.controlBackground;
    prompt = Grayed(prompt, state), value = Grayed(value, state);
    DrawPrompt(Prompt(), prompt);

    if (!value_.empty()) {
        const int column = area_.column + ValueColumn();
        const int width = std::max(area_.width - ValueColumn(), 0);
        if (area_.height < 2) {
            ScreenWriteText(column, area_.row, Ellipsize(value_, width), value);
        } else {
            ScreenWriteWrapped({column, area_.row, width, area_.height}, value_, value);
        }
    }
    ScreenMarkRowsDirty(area_.row, area_.row);
    return DrawResult(state);
}

Status StringControl::HandleAction(UiAction& action) {
    if (action.Ticks()) {
        if (!RefreshDue(action)) return Status::Unsupported;
        return RefreshControlValue(record_);
    }
    if (!focus_ || record_.flags.readOnly) return Status::Unsupported;
    if (KeyOrClick(action) != EngineAction::Enter) return Status::Unsupported;
    return Edit();
}

Status StringControl::Edit() {
    const std::u16string old = value_;
    std::optional<std::u16string> entry = EditTextInPopup(record_, value_, false);
    if (!entry) return Status::Success;
    if (!entry->empty() && (entry->size() < IfrMinimum(record_.opcode) || entry->size() > IfrMaximum(record_.opcode))) {
        ShowMessageBox(msg::kInvalidInputRange, BoxType::Ok);
        return Status::Aborted;
    }
    // The value fills its field, and what is left of the field is zero.
    Bytes field(IfrStorageWidth(record_.opcode));
    CopyBytes(field, BytesOfElements(*entry));
    value_ = *entry;
    SaveValueBeforeChange(&record_);
    Report(ui::ValueChanged{record_.variable, IfrQuestionOffset(record_), field});
    if (!record_.flags.callback) return Status::Success;
    const Status status = FormCallbackForControl(record_, CallbackAction::Changing);
    if (!StillOnPage() || Succeeded(status)) return Status::Success;
    value_ = old;
    return Status::Aborted;
}

int StringControl::GetControlHeight(std::optional<int> frameWidth) {
    ReadValue();
    const int frame = frameWidth.value_or(area_.width + kControlIndent + 2);
    const int valueRows = static_cast<int>(WrapText(value_, std::max(frame - ValueColumn() - kValueMargin, 1)).size());
    const int promptRows =
        static_cast<int>(WrapText(Prompt(), std::max(ValueColumn() - FrameColumn() - kPromptMargin, 1)).size());
    return std::max({valueRows, promptRows, 1});
}

}  // namespace ovani
