// Evaluates IFR expressions: postfix programs over typed values. All that an expression reads or writes comes through
// its context, so the evaluator itself calls no firmware service.
#pragma once

#include <optional>
#include <string>

#include "engine/forms/ifr_opcode.h"
#include "platform/uefi/types.h"

namespace efi {
struct UnicodeCollationProtocol;
}

namespace ovani {

struct ExpressionValue {
    efi::IfrType type = efi::IfrType::Other;  // `Other` is "no value"
    uint64_t number = 0;                      // of a string from a package: its id
    /// A computed string is kept as text. Conditions run at every draw, and a string id is never given back.
    std::optional<std::u16string> text{};

    static ExpressionValue Boolean(bool value) { return {efi::IfrType::Boolean, value}; }
    static ExpressionValue Number(uint64_t value) { return {efi::IfrType::Uint64, value}; }
    static ExpressionValue Text(std::u16string value) { return {efi::IfrType::String, 0, std::move(value)}; }

    bool IsInteger() const { return type <= efi::IfrType::Uint64; }
    /// An integer, a boolean, a time or a date.
    bool IsNumeric() const { return type <= efi::IfrType::Date; }
    bool IsString() const { return type == efi::IfrType::String; }
    bool IsDefined() const { return type <= efi::IfrType::String; }
    /// As a condition, only the first byte counts.
    bool IsTrue() const { return static_cast<uint8_t>(number) != 0; }

    bool operator==(const ExpressionValue&) const = default;
};

class ExpressionContext {
public:
    /// The form set of a QUESTION_REF3. With both members zero, it is the expression's own.
    struct Formset {
        StringId devicePath = 0;
        Guid guid{};
    };

    virtual Status QuestionValueGet(uint16_t questionId, const Formset& formset, ExpressionValue& value) = 0;
    virtual Status ThisValueGet(ExpressionValue& value) = 0;
    virtual Status StorageGet(const efi::IfrGetSet& field, ExpressionValue& value) = 0;
    virtual Status StorageSet(const efi::IfrGetSet& field, const ExpressionValue& value) = 0;
    /// The first opcode of a rule's expression; the empty opcode when there is no such rule.
    virtual IfrOpcode RuleExpression(uint8_t ruleId) = 0;
    /// A string of the expression's package. Of one longer than `maxLength` characters nothing is copied, and the
    /// answer is BadBufferSize; NotFound when there is none.
    virtual Status String(StringId id, size_t maxLength, std::u16string& text) = 0;
    /// Null when the platform has none.
    virtual efi::UnicodeCollationProtocol* Collation() = 0;
    /// Whether this much memory could be had now. Asked before an evaluation comes to hold more than a little.
    virtual bool HasRoomFor(size_t bytes) = 0;

    /// The text of a string value, capped as `String` caps it.
    Status TextOf(const ExpressionValue& string, size_t maxLength, std::u16string& text) {
        if (!string.text) return String(static_cast<StringId>(string.number), maxLength, text);
        if (string.text->size() > maxLength) return Status::BadBufferSize;
        text = *string.text;
        return Status::Success;
    }

protected:
    ~ExpressionContext() = default;
};

/// The longest text that an evaluation reads. A text that it reads is not held, and its characters are charged to the
/// work, so it may be longer than one that the evaluation makes: as long as the strings that drivers give their forms,
/// and no more. A longer one is not fetched, and fails the evaluation as a text too long to make does.
inline constexpr size_t kMaxExpressionReadLength = 32 * 1024;

/// The work that one evaluation may do, counted in the characters that its string operations read or compare; each
/// opcode costs a share of it as well. An evaluation that runs out fails as one that lacks memory does.
inline constexpr uint64_t kExpressionWorkBudget = 1'000'000;
/// The most work that one evaluation has done in this run. The forms of the board and the platform stay far inside
/// the budget.
size_t LargestExpressionWork();

/// The expression ends with the scope of `first`, or else before the first opcode that is no operation.
[[nodiscard]] Status EvaluateExpression(IfrOpcode first, ExpressionContext& context, ExpressionValue& result);

/// For a question's READ and WRITE. These may also GET and SET storage and MAP values, and choose by any number.
[[nodiscard]] Status SideExpressionEvaluate(IfrOpcode first, ExpressionContext& context, ExpressionValue& result);

}  // namespace ovani
