#include "engine/forms/options.h"

#include "engine/expressions/conditions.h"
#include "engine/forms/form_parser.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/protocols.h"
#include "strings/engine.h"

namespace ovani {
namespace {

/// Calls `visit` with each option that is not suppressed, until it returns false.
template <typename Visit>
void VisitLiveOptions(const ControlRecord& control, Visit visit) {
    ConditionTracker conditions;
    for (const IfrOpcode opcode : control.opcode.Scope()) {
        conditions.Visit(opcode);
        if (!opcode.Is(efi::IfrOp::OneOfOption)) continue;
        const IfrOpcode condition = conditions.Outermost();
        if (condition && EvaluateConditionAt(control, condition, opcode) == ConditionResult::Suppressed) continue;
        if (!visit(opcode)) return;
    }
}

}  // namespace

std::vector<QuestionOption> CollectLiveOptions(const ControlRecord& control) {
    std::vector<QuestionOption> options;
    VisitLiveOptions(control, [&options](IfrOpcode option) {
        options.push_back({option.As<efi::IfrOneOfOption>().text, IfrOptionValue(option)});
        return true;
    });
    return options;
}

OptionType FirstOptionType(const ControlRecord& control) {
    OptionType first;
    VisitLiveOptions(control, [&first](IfrOpcode option) {
        if (const size_t width = IfrOptionWidth(option); width > 1)
            first = {option.As<efi::IfrOneOfOption>().type, width};
        return false;
    });
    return first;
}

QuestionOptions IfrOptionList(const ControlRecord& control) {
    QuestionOptions list;
    if (const auto question = control.opcode.As<efi::IfrQuestion>(); question.flags & efi::kIfrQuestionCallback) {
        list.hasCallback = true;
        list.questionId = question.questionId;
    }
    if (control.opcode.Is(efi::IfrOp::Checkbox)) {
        list.handle = EngineHiiHandle();
        list.options = {{str::kDisabled, 0}, {str::kEnabled, 1}};
    } else {
        list.handle = control.handle;
        list.options = CollectLiveOptions(control);
    }
    return list;
}

}  // namespace ovani
