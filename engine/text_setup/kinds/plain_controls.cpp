#include "engine/text_setup/kinds/plain_controls.h"

#include <algorithm>

#include "engine/forms/control_defaults.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/style.h"
#include "engine/text_setup/services.h"
#include "engine/ui/action.h"
#include "engine/variables/cache.h"
#include "platform/base/format.h"

namespace ovani {
namespace {

constexpr char16_t kSubmenuMarker = u'►';
constexpr int kSecondTextMargin = 2;
constexpr int kLabelMargin = 2;
/// An action under a SUPPRESS_IF that compares with this is polled: its driver is called at each refresh.
constexpr uint16_t kPolledActionMark = 11;

std::u16string CutWithEllipsis(std::u16string_view text, int width) {
    if (TextCells(text) <= width) return std::u16string(text);
    return std::u16string(FitText(text, std::max(width - 3, 0))) + u"...";
}

}  // namespace

Status TextControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    record_.help = IfrHelpToken(record.opcode);
    background_ = colors_.background;
    foreground_ = ink::kDarkGray;
    FetchTexts();
    return Status::Success;
}

void TextControl::FetchTexts() {
    if (!record_.opcode.Is(efi::IfrOp::Text)) return;
    const auto text = record_.opcode.As<efi::IfrText>();
    const std::u16string prompt = GetString(record_.handle, text.prompt);
    const std::u16string second = GetString(record_.handle, text.textTwo);
    SetTexts(&prompt, &second);
}

void TextControl::SetTexts(const std::u16string* prompt, const std::u16string* second) {
    if (prompt) prompt_ = *prompt;
    if (second) second_ = *second;
}

int TextControl::SecondWidth() const { return std::max(area_.width - ValueColumn() - kSecondTextMargin, 0); }

Status TextControl::Draw() {
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    FetchTexts();
    if (prompt_.empty()) return Status::Unsupported;
    const TextAttribute colors = Colors();
    DrawPrompt(prompt_, colors);
    const int column = area_.column + ValueColumn();
    if (area_.height <= 1) {
        ScreenWriteText(column, area_.row, FitText(second_, SecondWidth()), colors);
    } else {
        ScreenWriteWrapped({column, area_.row, SecondWidth(), area_.height}, second_, colors);
    }
    ScreenMarkRowsDirty(area_.row, area_.row + std::max(area_.height, 1) - 1);
    return DrawResult(state);
}

Status TextControl::HandleAction(UiAction& action) {
    return action.Ticks() && refresh_.Tick() ? Status::Success : Status::Unsupported;
}

int TextControl::GetControlHeight(std::optional<int> frameWidth) {
    const int frame = frameWidth.value_or(area_.width + kControlIndent + 2);
    const int secondRows =
        static_cast<int>(WrapText(second_, std::max(frame - ValueColumn() - kSecondTextMargin, 1)).size());
    const int promptRows =
        static_cast<int>(WrapText(prompt_, std::max(ValueColumn() - FrameColumn() - kControlIndent, 1)).size());
    return std::max({secondRows, promptRows, 1});
}

Status LabelControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    record_.help = record.opcode.As<efi::IfrStatement>().help;
    return Status::Success;
}

std::u16string LabelControl::Text() const {
    std::u16string text = GetString(record_.handle, record_.opcode.As<efi::IfrStatement>().prompt);
    return text.empty() ? u" " : text;
}

Status LabelControl::Draw() {
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    return DrawLine(Text(), state);
}

Status LabelControl::HandleAction(UiAction& action) {
    if (!action.Key() || !focus_ || action.Meaning() != EngineAction::Enter) return Status::Unsupported;
    Report(ui::Triggered{});
    return Status::Success;
}

int LabelControl::GetControlHeight(std::optional<int> frameWidth) {
    const int frame = frameWidth.value_or(area_.width + kControlIndent + 2);
    return std::max(static_cast<int>(WrapText(Text(), std::max(frame - kLabelMargin, 1)).size()), 1);
}

Status ButtonControl::Initialize(const ControlRecord& record) {
    const StringId help = record.help;
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    record_.help = help != 0 ? help : IfrHelpToken(record.opcode);
    return Status::Success;
}

Status ActionControl::HandleAction(UiAction& action) {
    if (action.Ticks()) {
        if (record_.flags.refreshTicks == 0) return Status::Unsupported;
        if (!refresh_.Tick()) return Status::Success;
        if (IfrSuppressIfValue(record_.condition, record_.opcode) == kPolledActionMark && record_.flags.callback)
            return CallActionControlCallback(record_);
        return Status::Success;
    }
    if (!focus_ || KeyOrClick(action) != EngineAction::Enter) return Status::Unsupported;
    if (record_.flags.resetRequired) Changes().resetRequired = true;
    static_cast<void>(RouteActionConfig(record_));
    if (record_.flags.callback) {
        SaveValueBeforeChange(nullptr);
        static_cast<void>(FormCallbackForControl(record_, CallbackAction::Changing));
    }
    return Status::Success;
}

Status ResetButton::HandleAction(UiAction& action) {
    if (!focus_ || KeyOrClick(action) != EngineAction::Enter) return Status::Unsupported;
    if (!record_.opcode.Is(efi::IfrOp::ResetButton)) return Status::Unsupported;
    return LoadPageDefaults(record_, record_.opcode.As<efi::IfrResetButton>().defaultId);
}

Status SubmenuControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    record_.help = IfrHelpToken(record.opcode);
    focus_ = false;
    return Status::Success;
}

Status SubmenuControl::Draw() {
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    const std::u16string prompt = GetString(record_.handle, IfrPromptToken(record_.opcode));
    if (prompt.empty()) return Status::OutOfResources;
    const bool grayed = state == ConditionResult::GrayedOut;
    const TextAttribute foreground = focus_ ? colors_.focusedLabelForeground : grayed ? ink::kDarkGray : ink::kBlue;
    const TextAttribute colors = foreground | (focus_ ? colors_.selectedBackground : colors_.controlBackground);
    const std::u16string text = Format(u"%c %s", kSubmenuMarker, prompt);
    if (area_.height <= 1) {
        ScreenWriteText(area_.column - kControlIndent, area_.row,
                        CutWithEllipsis(text, std::max(area_.width, 0) + kControlIndent), colors);
    } else {
        ScreenWriteWrapped(area_, prompt, colors);
        ScreenWriteText(area_.column - kControlIndent, area_.row, text.substr(0, 2), colors);
    }
    ScreenMarkRowsDirty(area_.row, area_.row);
    return DrawResult(state);
}

Status SubmenuControl::HandleAction(UiAction& action) {
    if (action.Ticks()) return refresh_.Tick() ? Status::Success : Status::Unsupported;
    if (!focus_ || KeyOrClick(action) != EngineAction::Enter) return Status::Unsupported;
    return Enter();
}

Status SubmenuControl::Enter() {
    if (!IsVisible(State())) return Status::Success;
    // A REF whose form is absent leads nowhere.
    if (record_.destination != kNoPage) {
        SaveValueBeforeChange(nullptr);
        Report(ui::GoToPage{record_.destination});
    }
    if (record_.flags.callback) {
        const Status status = FormCallbackForControl(record_, CallbackAction::Changing);
        if (Failed(status) && status != Status::Unsupported) {
            Report(ui::GoToPage{record_.page});
            return Status::Success;
        }
        if (!StillOnPage()) return Status::Success;
    }
    if (TextSetup().runSpecialControlAction) TextSetup().runSpecialControlAction(record_);
    return Status::Success;
}

int SubmenuControl::GetControlHeight(std::optional<int> frameWidth) {
    const int frame = frameWidth.value_or(area_.width + kControlIndent + 2);
    const std::u16string text = Format(u"%c %s", kSubmenuMarker, Prompt());
    return std::max(static_cast<int>(WrapText(text, std::max(frame - kControlIndent, 1)).size()), 1);
}

}  // namespace ovani
