#include "engine/forms/form_parser.h"

#include "engine/forms/ifr_accessors.h"
#include "engine/forms/question_parser.h"

namespace ovani {
namespace {

using efi::IfrOp;

struct TypeRow {
    IfrOp op;
    ControlType type;
};
constexpr TypeRow kControlTypes[] = {
    {IfrOp::Subtitle, ControlType::Subtitle},
    {IfrOp::Text, ControlType::Text},
    {IfrOp::Ref, ControlType::Ref},
    {IfrOp::OneOf, ControlType::OneOf},
    {IfrOp::Numeric, ControlType::Numeric},
    {IfrOp::String, ControlType::String},
    {IfrOp::Password, ControlType::Password},
    {IfrOp::OrderedList, ControlType::OrderedList},
    {IfrOp::Date, ControlType::Date},
    {IfrOp::Time, ControlType::Time},
    {IfrOp::Action, ControlType::Action},
    {IfrOp::ResetButton, ControlType::ResetButton},
    {IfrOp::Rule, ControlType::Rule},
    {IfrOp::InconsistentIf, ControlType::InconsistentIf},
    {IfrOp::NoSubmitIf, ControlType::NoSubmitIf},
    {IfrOp::Locked, ControlType::Marker},
    {IfrOp::ModalTag, ControlType::Marker},
};

bool IsValidation(IfrOpcode opcode) { return opcode.Is(IfrOp::InconsistentIf, IfrOp::NoSubmitIf); }

bool HasValueExpressions(IfrOpcode question) {
    for (const IfrOpcode opcode : question.Scope()) {
        if (opcode.Is(IfrOp::Map, IfrOp::Read, IfrOp::Write)) return true;
    }
    return false;
}

class FormParser {
public:
    FormParser(PageRecord& page, const FormsetListEntry& formset, VariableStores& stores, const ParseContext& context)
        : page_(page), formset_(formset), stores_(stores), context_(context) {}

    void Parse(IfrOpcode form, IfrOpcode condition) {
        ConditionTracker conditions(condition);
        IfrOpcode statementEnd;  // set while the walk is inside the scope of a control
        for (const IfrOpcode opcode : form.Scope()) {
            ++ordinal_;
            if (statementEnd) {
                if (IsValidation(opcode)) AddValidation(opcode, opcode);
                if (opcode == statementEnd) statementEnd = {};
                continue;
            }
            conditions.Visit(opcode);
            if (IsVarstore(opcode)) stores_.ParseVarstore(opcode);
            if (const auto type = ControlTypeOf(opcode)) {
                AddStatement(*type, opcode, conditions.Outermost());
                statementEnd = OwnScopeEnd(opcode);
            }
        }
    }

private:
    ControlRecord& AddControl(ControlType type, IfrOpcode opcode, IfrOpcode condition) {
        ControlRecord& control = page_.controls.emplace_back();
        control.handle = formset_.handle;
        control.type = type;
        control.flags.readOnly = locked_;
        control.positionKey = ordinal_;
        control.ifr = formset_.package;
        control.opcode = opcode;
        control.condition = condition;
        return control;
    }

    void AddValidation(IfrOpcode opcode, IfrOpcode condition) { AddControl(*ControlTypeOf(opcode), {}, condition); }

    void AddStatement(ControlType type, IfrOpcode opcode, IfrOpcode condition) {
        if (IsValidation(opcode)) return AddValidation(opcode, condition ? condition : opcode);
        if (opcode.Is(IfrOp::Locked)) locked_ = true;
        if (opcode.Is(IfrOp::ModalTag)) page_.flags.modal = true;

        ControlRecord& control = AddControl(type, opcode, condition);
        if (type == ControlType::Rule) {
            control.questionId = opcode.As<efi::IfrRule>().ruleId;
            control.condition = opcode.Next();
        } else if (type == ControlType::Subtitle) {
            control.prompt = IfrTitleToken(opcode);
        } else if (type != ControlType::Marker) {
            FillQuestion(control);
        }
    }

    /// Also serves TEXT and RESET_BUTTON, which begin like a question.
    void FillQuestion(ControlRecord& control) {
        const IfrOpcode opcode = control.opcode;
        const auto fields = opcode.As<efi::IfrQuestion>();
        control.prompt = fields.prompt;
        control.help = fields.help;
        if (!opcode.Is(IfrOp::Text)) control.questionId = fields.questionId;
        if (opcode.Is(IfrOp::Ref)) control.targetQuestionId = opcode.As<efi::IfrRef>().targetQuestionId;
        control.flags.valueExpressions = page_.flags.standardFormMap && HasValueExpressions(opcode);
        stores_.Bind(control);
        BindQuestion(control, context_);
    }

    PageRecord& page_;
    const FormsetListEntry& formset_;
    VariableStores& stores_;
    const ParseContext& context_;
    uint16_t ordinal_ = 0;
    bool locked_ = false;
};

}  // namespace

void ConditionTracker::Visit(IfrOpcode opcode) {
    if (opcode == end_) outermost_ = {};
    if (!outermost_ && opcode.HasScope() && opcode.Is(IfrOp::SuppressIf, IfrOp::GrayOutIf, IfrOp::DisableIf)) {
        outermost_ = opcode;
        end_ = opcode.ScopeEnd();
    }
}

std::optional<ControlType> ControlTypeOf(IfrOpcode opcode) {
    if (opcode.Is(IfrOp::Checkbox)) return CheckboxType(opcode);
    for (const TypeRow& row : kControlTypes) {
        if (opcode.Is(row.op)) return row.type;
    }
    return std::nullopt;
}

IfrOpcode OwnScopeEnd(IfrOpcode opcode) {
    const auto type = ControlTypeOf(opcode);
    const bool owns = type && *type != ControlType::Subtitle && *type != ControlType::Marker && opcode.HasScope();
    return owns ? opcode.ScopeEnd() : IfrOpcode();
}

void ParseControls(PageRecord& page, IfrOpcode form, IfrOpcode condition, const FormsetListEntry& formset,
                   VariableStores& stores, const ParseContext& context) {
    FormParser(page, formset, stores, context).Parse(form, condition);
}

}  // namespace ovani
