// What the control kinds of a text-mode setup page share: the prompt at the left and the value at `ValueColumn`, the
// colour scheme, the conditions, the refresh countdown, and the road that every change of a value takes.
#pragma once

#include <string>

#include "engine/expressions/conditions.h"
#include "engine/text/setup_colors.h"
#include "engine/ui/control.h"
#include "include/engine_action.h"

namespace ovani {

/// What `Draw` returns for a control that it drew grayed out: a warning, which counts as success.
inline constexpr Status kDrawnGrayedOut = Status::WarnWriteFailure;

class SetupControl : public UiControl {
public:
    /// Fetches the colours, and starts the refresh countdown.
    Status Initialize(const ControlRecord& record) override;

    /// The common focus rule: refused while the control is not plainly shown.
    Status SetFocus(bool focus) override;

protected:
    ConditionResult State() const;
    static bool IsVisible(ConditionResult state) {
        return state == ConditionResult::Shown || state == ConditionResult::GrayedOut;
    }
    /// Success, or 3 for a control drawn grayed out.
    static Status DrawResult(ConditionResult state);
    /// The attribute with a dark grey foreground when the control is grayed out.
    static TextAttribute Grayed(TextAttribute attribute, ConditionResult state);
    /// A line of text that stands for the whole control, in the selected colours while it has the focus.
    Status DrawLine(std::u16string_view text, ConditionResult state);

    /// The question's prompt; one blank when it has none.
    std::u16string Prompt() const;
    /// Cut to one row, or wrapped into the rows of the control, left of the value.
    void DrawPrompt(std::u16string_view prompt, TextAttribute attribute) const;
    /// The cells between the control's column and its value; never below 0.
    int PromptWidth() const;
    /// The left edge of the frame that holds the control.
    int FrameColumn() const;

    /// What a key means, a click inside the control counting as Enter; None for everything else.
    EngineAction KeyOrClick(const UiAction& action) const;
    /// Whether a timer action makes the refresh due; never while a control of the page owns the input.
    bool RefreshDue(const UiAction& action);

    /// Saves the old value, reports the new one to the frame, and runs the form callback when the question asks for
    /// it. False when the control is gone from the page afterwards.
    bool CommitValue(ByteSpan value);
    /// Runs the form callback of a question that has one. False when the control is gone from the page afterwards.
    bool RunFormCallback();
    /// Whether this control is still one of the current page's.
    bool StillOnPage() const;

    SetupColors colors_;
    RefreshCountdown refresh_;
};

}  // namespace ovani
