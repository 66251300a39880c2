#include "engine/expressions/conditions.h"

#include "engine/browser/notice.h"
#include "engine/expressions/control_context.h"
#include "engine/forms/form_parser.h"
#include "engine/forms/package.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/post_state.h"
#include "strings/saving.h"

namespace ovani {
namespace {

using efi::IfrOp;

// Answers nothing, and notes that it was asked: an expression that evaluates in it depends on no value.
class NoValues final : public ExpressionContext {
public:
    Status QuestionValueGet(uint16_t, const Formset&, ExpressionValue&) override { return Asked(); }
    Status ThisValueGet(ExpressionValue&) override { return Asked(); }
    Status StorageGet(const efi::IfrGetSet&, ExpressionValue&) override { return Asked(); }
    Status StorageSet(const efi::IfrGetSet&, const ExpressionValue&) override { return Asked(); }
    IfrOpcode RuleExpression(uint8_t) override {
        asked = true;
        return {};
    }
    Status String(StringId, size_t, std::u16string&) override { return Asked(); }
    efi::UnicodeCollationProtocol* Collation() override {
        asked = true;
        return nullptr;
    }
    bool HasRoomFor(size_t) override { return true; }

    bool asked = false;

private:
    Status Asked() {
        asked = true;
        return Status::NotFound;
    }
};

ConditionResult EffectOf(IfrOpcode condition) {
    switch (condition.Op()) {
        case IfrOp::SuppressIf:
        case IfrOp::DisableIf:
            return ConditionResult::Suppressed;
        case IfrOp::GrayOutIf:
            return ConditionResult::GrayedOut;
        case IfrOp::InconsistentIf:
            return ConditionResult::Inconsistent;
        case IfrOp::NoSubmitIf:
            return ConditionResult::NoSubmit;
        default:
            return ConditionResult::Shown;
    }
}

// An expression that fails counts as false.
bool Holds(IfrOpcode condition, const ControlRecord& control) {
    ControlContext context(control);
    ExpressionValue value;
    return Succeeded(EvaluateExpression(condition.Next(), context, value)) && value.IsTrue();
}

// The records of checks on the page under the same condition that come before this one.
size_t ChecksBefore(const PageRecord& page, const ControlRecord& record) {
    size_t before = 0;
    for (const ControlRecord& other : page.controls) {
        if (&other == &record) return before;
        before += other.IsCheck() && other.condition == record.condition;
    }
    return 0;
}

// Where a walk over the checks of a page goes on after `opcode`: the scopes of statements and of other forms hold
// none of them.
IfrOpcode SkipForChecks(IfrOpcode opcode, uint16_t formId) {
    if (const IfrOpcode end = OwnScopeEnd(opcode)) return end.Next();
    return IsForm(opcode) && FormIdOf(opcode) != formId ? opcode.NextSibling() : opcode.Next();
}

// The record of a check has no opcode of its own. A check inside a statement is its own condition; those outside
// share the outermost condition around them, which may enclose several forms, and their records follow one another
// as their opcodes do.
IfrOpcode CheckOpcodeOf(const ControlRecord& record) {
    const PageRecord* page = Tables().Page(record.page);
    if (!page) return {};
    size_t before = ChecksBefore(*page, record);
    const IfrOpcode end = record.condition.ScopeEnd();
    IfrOpcode opcode = record.condition;
    while (opcode && !(opcode.Is(IfrOp::InconsistentIf, IfrOp::NoSubmitIf) && before-- == 0)) {
        opcode = SkipForChecks(opcode, page->formId);
        if (opcode == end) return {};
    }
    return opcode;
}

ConditionResult EvaluateCheck(const ControlRecord& record) {
    const IfrOpcode check = CheckOpcodeOf(record);
    const ConditionResult around = EvaluateConditionAt(record, record.condition, check);
    return around == ConditionResult::Shown && check && Holds(check, record) ? EffectOf(check) : around;
}

void RunValueExpressions(const ControlRecord& control) {
    ControlContext context(control);
    for (const IfrOpcode opcode : control.opcode.Scope()) {
        const bool isDefault = opcode.Is(IfrOp::Default) && opcode.Next().Is(IfrOp::Value);
        if (!isDefault && !opcode.Is(IfrOp::Read, IfrOp::Write)) continue;
        ExpressionValue value;
        const Status status = SideExpressionEvaluate(isDefault ? opcode.Next().Next() : opcode.Next(), context, value);
        if (Succeeded(status) && opcode.Is(IfrOp::Read)) context.QuestionValueSet(value);
    }
}

ConditionResult ApplyAccess(ControlAccess access) {
    if (CurrentAccessLevel() != AccessLevel::User) return ConditionResult::Shown;
    if (access == ControlAccess::GrayedForUser) return ConditionResult::GrayedOut;
    return access == ControlAccess::HiddenFromUser ? ConditionResult::Suppressed : ConditionResult::Shown;
}

bool ReportFirstCheck(const PageRecord& page, ControlType type, ConditionResult result, StringId title) {
    for (const ControlRecord& record : page.controls) {
        if (record.type != type || EvaluateControlConditions(record) != result) continue;
        const StringId error = CheckOpcodeOf(record).As<efi::IfrErrorIf>().error;
        if (ShowNotice(GetString(title), GetString(record.handle, error))) return true;
    }
    return false;
}

}  // namespace

std::vector<IfrOpcode> EnclosingConditions(IfrOpcode first, IfrOpcode opcode) {
    std::vector<IfrOpcode> open;
    for (IfrOpcode at = first; at && at.IsBefore(opcode); at = at.Next()) {
        if (at.Is(IfrOp::End)) {
            if (!open.empty()) open.pop_back();
        } else if (at.HasScope()) {
            open.push_back(at);
        }
    }
    std::erase_if(open, [](IfrOpcode scope) { return EffectOf(scope) == ConditionResult::Shown; });
    return open;
}

ConditionResult EvaluateConditionAt(const ControlRecord& control, IfrOpcode condition, IfrOpcode opcode) {
    ConditionResult result = ConditionResult::Shown;
    for (const IfrOpcode enclosing : EnclosingConditions(condition, opcode)) {
        if (!Holds(enclosing, control)) continue;
        if (EffectOf(enclosing) == ConditionResult::Suppressed) return ConditionResult::Suppressed;
        if (result == ConditionResult::Shown) result = EffectOf(enclosing);
    }
    return result;
}

ConditionResult EvaluateControlConditions(const ControlRecord& control) {
    if (control.flags.valueExpressions) RunValueExpressions(control);
    if (control.flags.access != ControlAccess::ByConditions) return ApplyAccess(control.flags.access);
    return control.opcode ? EvaluateConditionAt(control, control.condition, control.opcode) : EvaluateCheck(control);
}

bool IsHiddenForGood(const ControlRecord& control) {
    if (control.flags.access != ControlAccess::ByConditions || !control.opcode) return false;
    for (const IfrOpcode enclosing : EnclosingConditions(control.condition, control.opcode)) {
        if (EffectOf(enclosing) != ConditionResult::Suppressed) continue;
        NoValues context;
        ExpressionValue value;
        const bool holds = Succeeded(EvaluateExpression(enclosing.Next(), context, value)) && value.IsTrue();
        if (holds && !context.asked) return true;
    }
    return false;
}

std::optional<Bytes> EvaluateDefaultExpression(const ControlRecord& control) {
    for (const IfrOpcode opcode : control.opcode.Scope()) {
        if (!opcode.Is(IfrOp::Default) || !opcode.HasScope()) continue;
        const IfrOpcode first = opcode.Next().Is(IfrOp::Value) ? opcode.Next().Next() : opcode.Next();
        ControlContext context(control);
        ExpressionValue value;
        return Succeeded(EvaluateExpression(first, context, value)) ? context.FieldBytes(value) : std::nullopt;
    }
    return std::nullopt;
}

bool PageInconsistencyCheck(const PageRecord& page) {
    return ReportFirstCheck(page, ControlType::InconsistentIf, ConditionResult::Inconsistent, str::kInconsistencyError);
}

bool NoSubmitCheck() {
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        if (ReportFirstCheck(page, ControlType::NoSubmitIf, ConditionResult::NoSubmit, str::kSubmitError)) return true;
    }
    return false;
}

}  // namespace ovani
