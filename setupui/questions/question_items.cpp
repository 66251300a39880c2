#include "setupui/questions/question_items.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/control_defaults.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "gui/controls/control.h"
#include "gui/core/transition.h"
#include "platform/base/scope.h"
#include "setupui/advanced/navigation.h"
#include "setupui/questions/form_ids.h"
#include "setupui/questions/marked_control_actions.h"
#include "setupui/questions/question_values.h"
#include "setupui/session/features.h"
#include "setupui/session/pointer_device.h"
#include "setupui/tree/binding.h"

namespace ovani {
namespace {

constexpr int kLiveValueSeconds = 3;
// An action under a suppress-if that compares with this value asks to be called back at its refresh interval.
constexpr uint16_t kPolledActionMark = 11;

bool committingValue = false;

int RefreshSeconds(const ControlRecord& control) {
    const bool isClock = control.type == ControlType::Date || control.type == ControlType::Time;
    const int ticksPerStep = isClock ? kRefreshTicksPerSecond : 2 * kRefreshTicksPerSecond;
    const int ticks = control.flags.refreshTicks;
    return ticks == 0 && !control.flags.refreshByEvent ? 0 : std::max(1, ticks / ticksPerStep);
}

Status RunCallbackWithoutOldValue(const ControlRecord& control) {
    if (!control.flags.callback) return Status::Success;
    SaveValueBeforeChange(nullptr);
    return FormCallbackForControl(control, CallbackAction::Changing);
}

// Any value may decide on the conditions, options and texts of any other row.
void ShowConsequences(ItemNode* node) {
    if (!node) return;
    RefreshAndSync(node->Root());
    KeepFocusOnPage();
}

void FollowReference(ControlRecord& control) {
    const bool acted = HandleSpecialControl(control);
    if (control.destination == kNoPage) return;
    if (control.flags.callback) {
        const Status status = RunCallbackWithoutOldValue(control);
        const bool refused = Failed(status) && status != Status::Unsupported;
        ShowAdvancedPage(refused ? CurrentPageIndex : control.destination);
    } else if (!acted) {
        ShowAdvancedPage(control.destination);
    }
}

}  // namespace

std::u16string RowSubject::Prompt() const { return prompt ? *prompt : GetString(control.handle, PromptToken(control)); }

std::u16string RowSubject::Help() const { return help ? *help : GetString(control.handle, control.help); }

ControlState QuestionItem::GetNodeState() {
    if (!Control().handle) return ControlState::Hidden;
    switch (EvaluateControlConditions(Control())) {
        case ConditionResult::Suppressed:
            return ControlState::Hidden;
        case ConditionResult::GrayedOut:
            return ControlState::Disabled;
        default:
            return Control().flags.readOnly ? ControlState::Disabled : ControlState::Normal;
    }
}

bool QuestionItem::TickRefreshCountdown() {
    if (period_ == 0 || --countdown_ > 0) return false;
    countdown_ = period_;
    return Refresh();
}

void RowItem::OnFocus(bool gained) { ShowRowHelp(*this, gained); }

PromptItem::PromptItem(std::shared_ptr<const RowSubject> subject) : QuestionItem(std::move(subject)) {
    if (Control().type == ControlType::Action) RefreshEvery(Control().flags.refreshTicks);
}

bool PromptItem::IsFocusable() { return !Control().flags.readOnly && ActsThroughPrompt(Control().type); }

void PromptItem::OnActivate(const GuiValue&) {
    const WeakNode node = Node();
    ControlRecord& control = Control();
    if (control.type == ControlType::Ref) {
        FollowReference(control);
    } else if (control.type == ControlType::Password) {
        return Features().openPasswordDialog(control);
    } else if (control.type == ControlType::ResetButton) {
        static_cast<void>(LoadPageDefaults(control, control.opcode.As<efi::IfrResetButton>().defaultId));
    } else {
        RouteActionConfig(control);
        RunCallbackWithoutOldValue(control);
    }
    ShowConsequences(node);
}

bool PromptItem::Refresh() {
    const ControlRecord& control = Control();
    if (control.flags.callback && IfrSuppressIfValue(control.condition, control.opcode) == kPolledActionMark) {
        CallActionControlCallback(control);
    }
    return true;
}

ValueItem::ValueItem(std::shared_ptr<const RowSubject> subject) : QuestionItem(std::move(subject)) {
    RefreshEvery(IsPolledByCallback() ? kLiveValueSeconds : RefreshSeconds(Control()));
}

GuiValue ValueItem::GetNodeText() { return ReadQuestionValue(Control()); }

OptionSet ValueItem::BuildOptionSet() { return QuestionOptionSet(Control()); }

bool ValueItem::IsFocusable() { return !Control().flags.readOnly && Control().type != ControlType::Text; }

void ValueItem::OnActivate(const GuiValue& value) {
    const WeakNode node = Node();
    const ScopedValue committing(committingValue, true);
    const std::string language = PlatformLangCache();
    const bool deletesOption = IsDeletionQuestion(Control());
    if (!value.IsEmpty()) CommitQuestionValue(Control(), value);

    // Also after a refusal, when the widget still shows what was typed.
    Node().Raise(UpdateLevel::Text);
    const bool languageChanged = language != PlatformLangCache();
    if (languageChanged) RefreshMainPages();
    ShowConsequences(node);
    if (languageChanged || deletesOption) RebuildExpandedRows();
}

// The monitor page's readings are one-of questions, whose driver rewrites their option texts when it is called.
bool ValueItem::IsPolledByCallback() const {
    const ControlRecord& control = Control();
    const PageRecord* page = Tables().Page(control.page);
    return control.type == ControlType::OneOf && control.flags.callback && control.flags.refreshTicks == 0 && page &&
           IsSetupForm(*page, form::kMonitor);
}

bool ValueItem::Refresh() {
    // The event has put the value into the cache, where it waits to be shown.
    if (Control().flags.refreshByEvent && Control().flags.refreshTicks == 0) return true;
    if (!IsPolledByCallback()) return !Failed(RefreshControlValue(Control()));
    return !IsPointerBusy() && !Failed(RunCallbackWithoutOldValue(Control()));
}

ReadoutItem::ReadoutItem(std::shared_ptr<const RowSubject> subject, uint8_t selector)
    : QuestionItem(std::move(subject)), selector_(selector) {
    RefreshEvery(kLiveValueSeconds);
}

GuiValue ReadoutItem::GetNodeText() {
    if (!text_) text_ = Features().dramReadoutText(PromptToken(Control()), selector_);
    return *text_;
}

bool ReadoutItem::Refresh() {
    if (committingValue || IsPointerBusy() || !Node().View() || !Node().View()->IntersectsScreen()) return false;
    text_.reset();
    return true;
}

void TickRefreshCountdowns(ItemNode& node) {
    if (!TransitionIdle()) return;
    // A callback may run a dialog, and the rows may be gone afterwards.
    const WeakNode page = node;
    std::vector<WeakNode> questions;
    ForEachAwakeNode(node, [&](ItemNode& each) {
        if (each.Item().AsQuestionItem()) questions.emplace_back(each);
    });
    bool changed = false;
    for (const WeakNode& question : questions) {
        if (question && question->Item().AsQuestionItem()->TickRefreshCountdown()) changed = true;
    }
    if (!changed || !page) return;
    RefreshAndSync(*page);
    KeepFocusOnPage();
}

}  // namespace ovani
