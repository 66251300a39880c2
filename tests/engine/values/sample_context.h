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
    /// As a package does: nothing is copied of a text too long for the reader.
    Status String(StringId id, size_t maxLength, std::u16string& text) override {
        constexpr std::array kTexts{u"Hello", u"lo",   u"a,b,c", u",",   u"is 0x1F!",
                                    u"31",    u"true", u"az",    u"h*O", u"Hello"};
        if (id == kLong || id == kTooLong) {
            const size_t length = id == kLong ? kLongLength : kTooLongLength;
            if (length > maxLength) return Status::BadBufferSize;
            text.assign(length, u'x');
            return Status::Success;
        }
        if (id == 0 || id > kTexts.size()) return Status::NotFound;
        text = kTexts[id - 1u];
        return Status::Success;
    }
    efi::UnicodeCollationProtocol* Collation() override { return collation; }
    bool HasRoomFor(size_t) override { return hasRoom; }

    ByteSpan rule;
    ExpressionValue stored;
    efi::UnicodeCollationProtocol* collation = nullptr;
    bool hasRoom = true;
};

}  // namespace ovani::test
