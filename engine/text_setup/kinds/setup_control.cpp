#include "engine/text_setup/kinds/setup_control.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/style.h"
#include "engine/text_setup/page_lookup.h"
#include "engine/ui/action.h"

namespace ovani {

Status SetupControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(UiControl::Initialize(record));
    HookGetColors(colors_);
    refresh_ = RefreshCountdown(record.flags.refreshTicks);
    return Status::Success;
}

Status SetupControl::SetFocus(bool focus) {
    if (focus && State() != ConditionResult::Shown) return Status::Unsupported;
    focus_ = focus;
    return Status::Success;
}

ConditionResult SetupControl::State() const { return EvaluateControlConditions(record_); }

Status SetupControl::DrawResult(ConditionResult state) {
    return state == ConditionResult::GrayedOut ? kDrawnGrayedOut : Status::Success;
}

TextAttribute SetupControl::Grayed(TextAttribute attribute, ConditionResult state) {
    if (state != ConditionResult::GrayedOut) return attribute;
    return static_cast<TextAttribute>((attribute & paper::kMask) | ink::kDarkGray);
}

Status SetupControl::DrawLine(std::u16string_view text, ConditionResult state) {
    const TextAttribute colors = Grayed(focus_ ? colors_.selectedForeground | colors_.selectedBackground
                                               : colors_.controlForeground | colors_.controlBackground,
                                        state);
    if (area_.height <= 1) {
        ScreenWriteText(area_.column, area_.row, FitText(text, std::max(area_.width, 0)), colors);
    } else {
        ScreenWriteWrapped(area_, text, colors);
    }
    ScreenMarkRowsDirty(area_.row, area_.row);
    return DrawResult(state);
}

std::u16string SetupControl::Prompt() const {
    std::u16string prompt = GetString(record_.handle, IfrPromptToken(record_.opcode));
    return prompt.empty() ? u" " : prompt;
}

int SetupControl::PromptWidth() const { return std::max(ValueColumn(), 0); }

int SetupControl::FrameColumn() const { return std::max(area_.column - kControlIndent, 0); }

void SetupControl::DrawPrompt(std::u16string_view prompt, TextAttribute attribute) const {
    if (area_.height <= 1) {
        ScreenWriteText(area_.column, area_.row, FitText(prompt, PromptWidth()), attribute);
    } else {
        ScreenWriteWrapped({area_.column, area_.row, PromptWidth(), area_.height}, prompt, attribute);
    }
}

EngineAction SetupControl::KeyOrClick(const UiAction& action) const {
    if (action.Key()) return action.Meaning();
    if (const MouseAction* mouse = action.Mouse()) {
        if (action.Meaning() == EngineAction::Enter && area_.Contains(mouse->cell)) return EngineAction::Enter;
    }
    return EngineAction::None;
}

bool SetupControl::RefreshDue(const UiAction& action) {
    return action.Ticks() && !CurrentPageHasModalControl() && refresh_.Tick();
}

bool SetupControl::CommitValue(ByteSpan value) {
    SaveValueBeforeChange(&record_);
    Report(ui::ValueChanged{record_.variable, IfrQuestionOffset(record_), value});
    return RunFormCallback();
}

bool SetupControl::RunFormCallback() {
    if (!record_.flags.callback) return true;
    static_cast<void>(FormCallbackForControl(record_, CallbackAction::Changing));
    return StillOnPage();
}

bool SetupControl::StillOnPage() const {
    return FindPageControl(record_.type, record_.handle, record_.questionId) == this;
}

}  // namespace ovani
