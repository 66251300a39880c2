// A fixed world for expressions, without tables or firmware.
#pragma once

#include <array>

#include "engine/expressions/evaluator.h"

namespace ovani::test {

class SampleContext final : public ExpressionContext {
public:
    enum Text : StringId {
        kHello = 1,
        kLo,
        kList,
        kComma,
        kHex,
        kDecimal,
        kTrue,
        kLowerCaseRange,
        kPattern,
        kHelloAgain,
        kLong,  // as long as a driver may make a string
        kTooLong,
    };
    static constexpr size_t kLongLength = 30000;
    static constexpr size_t kTooLongLength = 40000;

    /// A question's value is ten times its id.
    Status QuestionValueGet(uint16_t questionId, const Formset&, ExpressionValue& value) override {
        value = ExpressionValue::Number(questionId * 10u);
        return Status::Success;
    }
    Status ThisValueGet(ExpressionValue& value) override { return QuestionValueGet(7, {}, value); }
    Status StorageGet(const efi::IfrGetSet&, ExpressionValue& value) override {
        value = stored;
        return Status::Success;
    }
    Status StorageSet(const efi::IfrGetSet&, const ExpressionValue& value) override {
        stored = value;
        return Status::Success;
    }
    IfrOpcode RuleExpression(uint8_t ruleId) override { return ruleId == 1 ? IfrOpcode(rule) : IfrOpcode(); }
    std::optional<std::u16string> String(StringId id) override {
        constexpr std::array kTexts{u"Hello", u"lo",   u"a,b,c", u",",   u"is 0x1F!",
                                    u"31",    u"true", u"az",    u"h*O", u"Hello"};
        if (id == kLong) return std::u16string(kLongLength, u'x');
        if (id == kTooLong) return std::u16string(kTooLongLength, u'x');
        if (id == 0 || id > kTexts.size()) return std::nullopt;
        return kTexts[id - 1u];
    }
    efi::UnicodeCollationProtocol* Collation() override { return collation; }
    bool HasRoomFor(size_t) override { return hasRoom; }

    ByteSpan rule;
    ExpressionValue stored;
    efi::UnicodeCollationProtocol* collation = nullptr;
    bool hasRoom = true;
};

}  // namespace ovani::test
