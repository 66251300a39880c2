#include "engine/questions/marked_controls.h"

#include "engine/expressions/conditions.h"
#include "engine/forms/tables.h"
#include "engine/questions/control_values.h"

namespace ovani {
namespace {

using efi::IfrOp;

// The comparison with which a SUPPRESS_IF or GRAY_OUT_IF begins, or the empty opcode.
IfrOpcode TestOf(IfrOpcode condition) {
    if (!condition.Is(IfrOp::SuppressIf, IfrOp::GrayOutIf)) return {};
    const IfrOpcode test = condition.Next().Is(IfrOp::Not) ? condition.Next().Next() : condition.Next();
    return test.Is(IfrOp::EqIdVal, IfrOp::EqIdValList) ? test : IfrOpcode();
}

uint16_t ComparedValue(IfrOpcode test) {
    return test.Is(IfrOp::EqIdVal) ? test.As<efi::IfrEqIdVal>().value : test.As<uint16_t>(sizeof(efi::IfrEqIdValList));
}

VariableIndex TestedVariable(const ControlRecord& control, IfrOpcode test) {
    const ControlRecord* question = test ? FindQuestion(control.page, test.As<efi::IfrEqIdVal>().questionId) : nullptr;
    return question ? question->variable : kNoVariable;
}

}  // namespace

SpecialControlTest FindSpecialControlTest(const ControlRecord& control) {
    for (const IfrOpcode condition : EnclosingConditions(control.condition, control.opcode)) {
        const IfrOpcode test = TestOf(condition);
        const VariableIndex index = TestedVariable(control, test);
        const VariableRecord* variable = Tables().Variable(index);
        if (!variable) continue;
        for (const SpecialControlEntry& entry : Tables().specialControls) {
            if (entry.guid == variable->guid) return {&entry, ComparedValue(test), index};
        }
    }
    return {};
}

uint32_t FindConditionVariable(const ControlRecord& control) {
    const VariableIndex index = TestedVariable(control, TestOf(control.condition));
    return index == kNoVariable ? 0 : index;
}

}  // namespace ovani
