#include "engine/expressions/evaluator.h"

#include <algorithm>
#include <vector>

#include "engine/expressions/text_operations.h"
#include "platform/base/scope.h"
#include "platform/uefi/unicode_collation.h"

namespace ovani {
namespace {

using efi::IfrOp;
using efi::IfrType;
using Value = ExpressionValue;

constexpr uint16_t kUefiVersion = 0x0231;

// Rules can refer to each other and values can be doubled, so a short expression could ask for any time or memory.
// Its time is one budget of work for the evaluation: each opcode costs a step, and each string operation the
// characters that it reads or compares besides.
constexpr size_t kMaxSteps = 20000;
constexpr uint64_t kWorkPerStep = kExpressionWorkBudget / kMaxSteps;
constexpr size_t kMaxNesting = 16;
constexpr size_t kMaxTextLength = 4096;
/// What the stack of one evaluation holds at most, its values and their texts together: room for a few dozen texts
/// of the longest kind.
constexpr size_t kMaxHeldBytes = 128 * 1024;
/// Beyond this much, the platform is asked once whether it has room for all that the evaluation could come to hold,
/// so that a lack of memory fails the evaluation instead of halting the machine.
constexpr size_t kHeldWithoutAsking = 4 * 1024;
constexpr size_t kRoomAskedFor = 2 * kMaxHeldBytes;  // the stack's copy while it grows, and the texts being made

size_t Footprint(const Value& value) {
    return sizeof(Value) + (value.text ? value.text->size() * sizeof(char16_t) : 0);
}

size_t largestWork = 0;

bool Satisfies(IfrOp comparison, int order) {
    switch (comparison) {
        case IfrOp::Equal:
            return order == 0;
        case IfrOp::NotEqual:
            return order != 0;
        case IfrOp::GreaterThan:
            return order > 0;
        case IfrOp::GreaterEqual:
            return order >= 0;
        case IfrOp::LessThan:
            return order < 0;
        default:
            return order <= 0;
    }
}

std::optional<uint64_t> Calculate(IfrOp op, uint64_t left, uint64_t right) {
    const uint32_t factor = static_cast<uint32_t>(right);
    switch (op) {
        case IfrOp::BitwiseAnd:
            return left & right;
        case IfrOp::BitwiseOr:
            return left | right;
        case IfrOp::ShiftLeft:
            return left << (right % 64);
        case IfrOp::ShiftRight:
            return left >> (right % 64);
        case IfrOp::Add:
            return left + right;
        case IfrOp::Subtract:
            return left - right;
        case IfrOp::Multiply:
            return left * factor;
        case IfrOp::Divide:
            return factor ? std::optional(left / factor) : std::nullopt;
        default:
            return factor ? std::optional(left % factor) : std::nullopt;
    }
}

// The field that follows the header of a constant, a format or a reference.
template <typename T>
T Operand(IfrOpcode opcode) {
    return opcode.As<T>(sizeof(efi::IfrHeader));
}

class Machine {
public:
    Machine(ExpressionContext& context, bool sideEffects) : context_(context), sideEffects_(sideEffects) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    ~Machine() { largestWork = std::max<size_t>(largestWork, work_.Used()); }

    // Runs on a part of the stack of its own, above what the outer evaluation holds. `oneTerm` stops after `first`
    // even when that has no scope.
    Status Evaluate(IfrOpcode first, bool oneTerm, Value& result) {
        if (nesting_ == kMaxNesting) return Status::OutOfResources;
        const ScopedValue deeper(nesting_, nesting_ + 1);
        const ScopedValue ownPart(base_, stack_.size());
        const ScopeExit dropOwnPart([this, base = base_] { DropTo(base); });
        RETURN_IF_FAILED(Run(first, oneTerm || first.HasScope()));
        Value top;
        RETURN_IF_FAILED(Pop(top));
        if (stack_.size() != base_ && !sideEffects_) return Status::InvalidParameter;
        result = std::move(top);
        return Status::Success;
    }

private:
    using Operation = Status (Machine::*)(IfrOpcode);

    Status Run(IfrOpcode opcode, bool oneTerm) {
        size_t depth = 0;
        do {
            if (!work_.Take(kWorkPerStep)) return Status::OutOfResources;
            if (opcode.Is(IfrOp::End) && depth > 0) {
                --depth;
            } else if (const Operation operation = OperationOf(opcode.Op())) {
                const Status status = (this->*operation)(opcode);
                if (work_.RanOut()) return Status::OutOfResources;
                RETURN_IF_FAILED(status);
                if (opcode.Is(IfrOp::Map)) opcode = opcode.ScopeEnd();
                if (opcode.HasScope()) ++depth;
            } else {
                break;
            }
            opcode = opcode.Next();
        } while (depth > 0 || !oneTerm);
        return Status::Success;
    }

    // Null for an opcode that is no operation.
    Operation OperationOf(IfrOp op) const {
        switch (op) {
            case IfrOp::Uint8:
            case IfrOp::Uint16:
            case IfrOp::Uint32:
            case IfrOp::Uint64:
            case IfrOp::True:
            case IfrOp::False:
            case IfrOp::Zero:
            case IfrOp::One:
            case IfrOp::Ones:
            case IfrOp::Undefined:
            case IfrOp::Version:
            case IfrOp::StringRef1:
                return &Machine::Constant;

            case IfrOp::EqIdVal:
                return &Machine::EqIdVal;
            case IfrOp::EqIdId:
                return &Machine::EqIdId;
            case IfrOp::EqIdValList:
                return &Machine::EqIdValList;
            case IfrOp::QuestionRef1:
                return &Machine::QuestionRef;
            case IfrOp::QuestionRef2:
            case IfrOp::QuestionRef3:
                return &Machine::ComputedQuestionRef;
            case IfrOp::This:
                return &Machine::This;
            case IfrOp::RuleRef:
                return &Machine::RuleRef;
            case IfrOp::StringRef2:
                return &Machine::ComputedStringRef;

            case IfrOp::And:
            case IfrOp::Or:
                return &Machine::Logic;
            case IfrOp::Not:
                return &Machine::Not;
            case IfrOp::Conditional:
                return &Machine::Conditional;
            case IfrOp::Dup:
                return &Machine::Dup;

            case IfrOp::Equal:
            case IfrOp::NotEqual:
            case IfrOp::GreaterThan:
            case IfrOp::GreaterEqual:
            case IfrOp::LessThan:
            case IfrOp::LessEqual:
                return &Machine::Comparison;

            case IfrOp::BitwiseAnd:
            case IfrOp::BitwiseOr:
            case IfrOp::ShiftLeft:
            case IfrOp::ShiftRight:
            case IfrOp::Add:
            case IfrOp::Subtract:
            case IfrOp::Multiply:
            case IfrOp::Divide:
            case IfrOp::Modulo:
                return &Machine::Arithmetic;
            case IfrOp::BitwiseNot:
                return &Machine::BitwiseNot;

            case IfrOp::ToBoolean:
                return &Machine::ToBoolean;
            case IfrOp::ToUint:
                return &Machine::ToUint;
            case IfrOp::ToString:
                return &Machine::ToString;
            case IfrOp::ToLower:
            case IfrOp::ToUpper:
                return &Machine::ChangeCase;
            case IfrOp::Length:
                return &Machine::Length;
            case IfrOp::Catenate:
                return &Machine::Catenate;
            case IfrOp::Match:
                return &Machine::Match;
            case IfrOp::Find:
                return &Machine::Find;
            case IfrOp::Mid:
                return &Machine::Mid;
            case IfrOp::Token:
                return &Machine::Token;
            case IfrOp::Span:
                return &Machine::Span;

            case IfrOp::Get:
                return sideEffects_ ? &Machine::Get : nullptr;
            case IfrOp::Set:
                return sideEffects_ ? &Machine::Set : nullptr;
            case IfrOp::Map:
                return sideEffects_ ? &Machine::Map : nullptr;
            default:
                return nullptr;
        }
    }

    // Every text that an operation makes is capped here, and so is all that the stack holds.
    Status Push(Value value) {
        if (value.text && value.text->size() > kMaxTextLength) return Status::OutOfResources;
        const size_t held = held_ + Footprint(value);
        if (held > kMaxHeldBytes) return Status::OutOfResources;
        if (held > kHeldWithoutAsking && !roomChecked_) {
            if (!context_.HasRoomFor(kRoomAskedFor)) return Status::OutOfResources;
            roomChecked_ = true;
        }
        stack_.push_back(std::move(value));
        held_ = held;
        return Status::Success;
    }

    Status Pop(Value& value) {
        if (stack_.size() == base_) return Status::AccessDenied;
        held_ -= Footprint(stack_.back());
        value = std::move(stack_.back());
        stack_.pop_back();
        return Status::Success;
    }

    bool IsEmpty() const { return stack_.size() == base_; }

    void DropTo(size_t size) {
        while (stack_.size() > size) {
            held_ -= Footprint(stack_.back());
            stack_.pop_back();
        }
    }

    Status PopBoolean(bool& truth) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        truth = value.number != 0;
        const bool accepted = value.type == IfrType::Boolean || (sideEffects_ && value.IsNumeric());
        return accepted ? Status::Success : Status::InvalidParameter;
    }

    Status PopNumeric(uint64_t& number) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        number = value.number;
        return value.IsNumeric() ? Status::Success : Status::InvalidParameter;
    }

    Status PopIndex(uint64_t& index) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        index = value.number;
        return value.IsInteger() ? Status::Success : Status::Unsupported;
    }

    Status PopId(uint16_t& id) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        id = static_cast<uint16_t>(value.number);
        return value.IsInteger() && value.number == id ? Status::Success : Status::NotFound;
    }

    // Every text that an operation reads comes through here, and is charged to the work. Nothing when it is missing,
    // and when it is too long, which fails the evaluation as a text too long to make does.
    std::optional<std::u16string> Read(const Value& string) {
        std::u16string text;
        const Status status = context_.TextOf(string, kMaxExpressionReadLength, text);
        if (status == Status::BadBufferSize || (Succeeded(status) && !work_.Take(text.size()))) {
            work_.End();
            return std::nullopt;
        }
        if (Failed(status)) return std::nullopt;
        return text;
    }

    // Negative, zero or positive; nothing for values that cannot be compared.
    std::optional<int> Compare(const Value& a, const Value& b) {
        if (!a.IsDefined() || !b.IsDefined() || a.IsString() != b.IsString()) return std::nullopt;
        if (!a.IsString()) {
            const auto left = static_cast<int64_t>(a.number);
            const auto right = static_cast<int64_t>(b.number);
            return left < right ? -1 : left > right;
        }
        if ((!a.text && a.number == 0) || (!b.text && b.number == 0)) return std::nullopt;
        if (a == b) return 0;
        const auto left = Read(a);
        const auto right = Read(b);
        return left && right ? std::optional(left->compare(*right)) : std::nullopt;
    }

    Status PopText(std::u16string& text, Status wrongType = Status::Unsupported) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        if (!value.IsString()) return wrongType;
        auto found = Read(value);
        if (!found) return Status::NotFound;
        text = std::move(*found);
        return Status::Success;
    }

    Status Constant(IfrOpcode opcode) {
        switch (opcode.Op()) {
            case IfrOp::Uint8:
                return Push({IfrType::Uint8, Operand<uint8_t>(opcode)});
            case IfrOp::Uint16:
                return Push({IfrType::Uint16, Operand<uint16_t>(opcode)});
            case IfrOp::Uint32:
                return Push({IfrType::Uint32, Operand<uint32_t>(opcode)});
            case IfrOp::Uint64:
                return Push({IfrType::Uint64, Operand<uint64_t>(opcode)});
            case IfrOp::True:
                return Push(Value::Boolean(true));
            case IfrOp::False:
                return Push(Value::Boolean(false));
            case IfrOp::Zero:
                return Push({IfrType::Uint8, 0});
            case IfrOp::One:
                return Push({IfrType::Uint8, 1});
            case IfrOp::Ones:
                return Push(Value::Number(~uint64_t{0}));
            case IfrOp::Version:
                return Push({IfrType::Uint16, kUefiVersion});
            case IfrOp::StringRef1:
                return Push({IfrType::String, Operand<StringId>(opcode)});
            default:
                return Push({});
        }
    }

    Status EqIdVal(IfrOpcode opcode) {
        const auto test = opcode.As<efi::IfrEqIdVal>();
        Value value;
        RETURN_IF_FAILED(context_.QuestionValueGet(test.questionId, {}, value));
        return Push(Value::Boolean(value.number == test.value));
    }

    Status EqIdId(IfrOpcode opcode) {
        const auto test = opcode.As<efi::IfrEqIdId>();
        Value first, second;
        RETURN_IF_FAILED(context_.QuestionValueGet(test.questionId1, {}, first));
        RETURN_IF_FAILED(context_.QuestionValueGet(test.questionId2, {}, second));
        const auto order = Compare(first, second);
        return order ? Push(Value::Boolean(*order == 0)) : Status::InvalidParameter;
    }

    Status EqIdValList(IfrOpcode opcode) {
        const auto test = opcode.As<efi::IfrEqIdValList>();
        Value value;
        RETURN_IF_FAILED(context_.QuestionValueGet(test.questionId, {}, value));
        ByteReader list(opcode.Data(sizeof test));
        for (size_t i = 0; i < test.count && list.Remaining() >= sizeof(uint16_t); ++i) {
            if (list.U16() == static_cast<uint16_t>(value.number)) return Push(Value::Boolean(true));
        }
        return Push(Value::Boolean(false));
    }

    Status PushQuestion(uint16_t questionId, const ExpressionContext::Formset& formset) {
        Value value;
        RETURN_IF_FAILED(context_.QuestionValueGet(questionId, formset, value));
        return Push(std::move(value));
    }

    Status QuestionRef(IfrOpcode opcode) { return PushQuestion(Operand<uint16_t>(opcode), {}); }

    // QUESTION_REF2 is a QUESTION_REF3 without its two optional fields.
    Status ComputedQuestionRef(IfrOpcode opcode) {
        uint16_t questionId = 0;
        RETURN_IF_FAILED(PopId(questionId));
        const auto reference = opcode.As<efi::IfrQuestionRef3>();
        // A page named by its driver's path is looked for by that text, which is read, capped and charged as any.
        if (reference.formsetGuid == Guid{} && reference.devicePath != 0) {
            (void)Read({IfrType::String, reference.devicePath});
            if (work_.RanOut()) return Status::OutOfResources;
        }
        return PushQuestion(questionId, {reference.devicePath, reference.formsetGuid});
    }

    Status This(IfrOpcode) {
        Value value;
        RETURN_IF_FAILED(context_.ThisValueGet(value));
        return Push(std::move(value));
    }

    Status RuleRef(IfrOpcode opcode) {
        const IfrOpcode rule = context_.RuleExpression(Operand<uint8_t>(opcode));
        if (!rule) return Status::NotFound;
        Value value;
        RETURN_IF_FAILED(Evaluate(rule, false, value));
        return Push(std::move(value));
    }

    Status ComputedStringRef(IfrOpcode) {
        StringId id = 0;
        RETURN_IF_FAILED(PopId(id));
        const Value byId{IfrType::String, id};
        return Push(Read(byId) ? byId : Value::Text(u""));
    }

    Status Logic(IfrOpcode opcode) {
        bool left = false, right = false;
        RETURN_IF_FAILED(PopBoolean(right));
        RETURN_IF_FAILED(PopBoolean(left));
        return Push(Value::Boolean(opcode.Is(IfrOp::And) ? left && right : left || right));
    }

    Status Not(IfrOpcode) {
        bool truth = false;
        RETURN_IF_FAILED(PopBoolean(truth));
        return Push(Value::Boolean(!truth));
    }

    Status Conditional(IfrOpcode) {
        Value ifTrue, ifFalse;
        bool truth = false;
        RETURN_IF_FAILED(Pop(ifTrue));
        RETURN_IF_FAILED(Pop(ifFalse));
        RETURN_IF_FAILED(PopBoolean(truth));
        return Push(std::move(truth ? ifTrue : ifFalse));
    }

    Status Dup(IfrOpcode) {
        if (IsEmpty()) return Status::AccessDenied;
        const Value& top = stack_.back();
        return work_.Take(top.text ? top.text->size() : 0) ? Push(top) : Status::OutOfResources;
    }

    Status Comparison(IfrOpcode opcode) {
        Value left, right;
        RETURN_IF_FAILED(Pop(right));
        if (right.type == IfrType::Time || right.type == IfrType::Date) return Status::InvalidParameter;
        RETURN_IF_FAILED(Pop(left));
        const auto order = Compare(left, right);
        return order ? Push(Value::Boolean(Satisfies(opcode.Op(), *order))) : Status::InvalidParameter;
    }

    Status Arithmetic(IfrOpcode opcode) {
        uint64_t left = 0, right = 0;
        RETURN_IF_FAILED(PopNumeric(right));
        RETURN_IF_FAILED(PopNumeric(left));
        const auto result = Calculate(opcode.Op(), left, right);
        return Push(result ? Value::Number(*result) : Value());
    }

    Status BitwiseNot(IfrOpcode) {
        uint64_t number = 0;
        RETURN_IF_FAILED(PopNumeric(number));
        return Push(Value::Number(~number));
    }

    Status ToBoolean(IfrOpcode) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        if (!value.IsString()) return Push(value.IsNumeric() ? Value::Boolean(value.number != 0) : value);
        const auto text = Read(value);
        if (!text) return Status::InvalidParameter;
        return Push(*text == u"true" || *text == u"false" ? Value::Boolean(*text == u"true") : Value());
    }

    Status ToUint(IfrOpcode) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        if (!value.IsString()) return value.IsNumeric() ? Push(Value::Number(value.number)) : Status::Unsupported;
        const auto text = Read(value);
        if (!text) return Status::NotFound;
        const auto number = ExprToUint(*text);
        return number ? Push(Value::Number(*number)) : Status::BufferTooSmall;
    }

    Status ToString(IfrOpcode opcode) {
        Value value;
        RETURN_IF_FAILED(Pop(value));
        if (value.IsString()) return Push(std::move(value));
        if (value.type == IfrType::Boolean) return Push(Value::Text(value.number ? u"True" : u"False"));
        const auto text = value.IsInteger() ? ExprToString(value.number, Operand<uint8_t>(opcode)) : std::nullopt;
        return text ? Push(Value::Text(*text)) : Status::Unsupported;
    }

    Status ChangeCase(IfrOpcode opcode) {
        std::u16string text;
        RETURN_IF_FAILED(PopText(text));
        efi::UnicodeCollationProtocol* collation = context_.Collation();
        if (!collation) return Status::NotFound;
        if (!work_.Take(text.size())) return Status::OutOfResources;
        (opcode.Is(IfrOp::ToLower) ? collation->StrLwr : collation->StrUpr)(collation, text.data());
        return Push(Value::Text(std::move(text)));
    }

    Status Length(IfrOpcode) {
        std::u16string text;
        RETURN_IF_FAILED(PopText(text, Status::InvalidParameter));
        return Push(Value::Number(text.size()));
    }

    Status Catenate(IfrOpcode) {
        std::u16string head, tail;
        RETURN_IF_FAILED(PopText(tail));
        RETURN_IF_FAILED(PopText(head));
        return head.size() + tail.size() <= kMaxTextLength ? Push(Value::Text(head + tail)) : Status::OutOfResources;
    }

    Status Match(IfrOpcode) {
        std::u16string text, pattern;
        RETURN_IF_FAILED(PopText(text));
        RETURN_IF_FAILED(PopText(pattern));
        efi::UnicodeCollationProtocol* collation = context_.Collation();
        if (!collation) return Status::NotFound;
        if (!work_.Take(ExprMatchCost(text.size(), pattern))) return Status::OutOfResources;
        return Push(Value::Boolean(collation->MetaiMatch(collation, text.c_str(), pattern.c_str())));
    }

    // FIND, TOKEN and SPAN all take a text, a second text and an index.
    struct Search {
        std::u16string text;
        std::u16string pattern;
        uint64_t index = 0;
    };

    Status PopSearch(Search& search) {
        RETURN_IF_FAILED(PopIndex(search.index));
        RETURN_IF_FAILED(PopText(search.pattern));
        return PopText(search.text);
    }

    Status PushPosition(std::optional<uint64_t> position) {
        return position ? Push(Value::Number(*position)) : Status::Unsupported;
    }

    Status Find(IfrOpcode opcode) {
        Search search;
        RETURN_IF_FAILED(PopSearch(search));
        return PushPosition(ExprFind(search.text, search.pattern, search.index, Operand<uint8_t>(opcode), work_));
    }

    Status Span(IfrOpcode opcode) {
        Search search;
        RETURN_IF_FAILED(PopSearch(search));
        return PushPosition(ExprSpan(search.text, search.pattern, search.index, Operand<uint8_t>(opcode), work_));
    }

    Status Token(IfrOpcode) {
        Search search;
        RETURN_IF_FAILED(PopSearch(search));
        return Push(Value::Text(ExprToken(search.text, search.pattern, search.index, work_)));
    }

    Status Mid(IfrOpcode) {
        uint64_t start = 0, length = 0;
        std::u16string text;
        RETURN_IF_FAILED(PopIndex(length));
        RETURN_IF_FAILED(PopIndex(start));
        RETURN_IF_FAILED(PopText(text));
        return Push(Value::Text(ExprMid(text, start, length)));
    }

    Status Get(IfrOpcode opcode) {
        Value value;
        RETURN_IF_FAILED(context_.StorageGet(opcode.As<efi::IfrGetSet>(), value));
        return Push(std::move(value));
    }

    // The value stays on the stack.
    Status Set(IfrOpcode opcode) {
        if (IsEmpty()) return Status::AccessDenied;
        if (!stack_.back().IsDefined()) return Status::Success;
        return context_.StorageSet(opcode.As<efi::IfrGetSet>(), stack_.back());
    }

    // The scope holds pairs of a value to match and its result.
    Status Map(IfrOpcode opcode) {
        Value wanted, value;
        RETURN_IF_FAILED(Pop(wanted));
        IfrOpcode match = opcode.HasScope() ? opcode.Next() : IfrOpcode();
        for (; match && !match.Is(IfrOp::End); match = match.NextSibling().NextSibling()) {
            RETURN_IF_FAILED(Evaluate(match, true, value));
            if (Compare(wanted, value) != 0) continue;
            RETURN_IF_FAILED(Evaluate(match.NextSibling(), true, value));
            return Push(std::move(value));
        }
        return Push({});
    }

    ExpressionContext& context_;
    const bool sideEffects_;
    /// One stack for the evaluation and those that it calls, each of which owns what lies above its `base_`.
    std::vector<Value> stack_;
    size_t base_ = 0;
    size_t held_ = 0;  // the footprint of all that `stack_` holds
    bool roomChecked_ = false;
    TextWork work_{kExpressionWorkBudget};
    size_t nesting_ = 0;
};

}  // namespace

size_t LargestExpressionWork() { return largestWork; }

Status EvaluateExpression(IfrOpcode first, ExpressionContext& context, ExpressionValue& result) {
    result = {};
    return Machine(context, false).Evaluate(first, false, result);
}

Status SideExpressionEvaluate(IfrOpcode first, ExpressionContext& context, ExpressionValue& result) {
    result = {};
    return Machine(context, true).Evaluate(first, false, result);
}

}  // namespace ovani
