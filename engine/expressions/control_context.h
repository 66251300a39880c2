// What an expression on or around a control sees: the working values of the questions, and its form set's strings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/expressions/evaluator.h"
#include "engine/forms/records.h"

namespace ovani {

class ControlContext final : public ExpressionContext {
public:
    explicit ControlContext(const ControlRecord& control) : control_(control) {}

    Status QuestionValueGet(uint16_t questionId, const Formset& formset, ExpressionValue& value) override;
    Status ThisValueGet(ExpressionValue& value) override;
    Status StorageGet(const efi::IfrGetSet& field, ExpressionValue& value) override;
    Status StorageSet(const efi::IfrGetSet& field, const ExpressionValue& value) override;
    IfrOpcode RuleExpression(uint8_t ruleId) override;
    Status String(StringId id, size_t maxLength, std::u16string& text) override;
    efi::UnicodeCollationProtocol* Collation() override;
    bool HasRoomFor(size_t bytes) override;

    /// Gives the control's own question a value that follows from other values, which is no change by the user.
    Status QuestionValueSet(const ExpressionValue& value);
    /// A value as the bytes of the control's field; nothing when it has none.
    std::optional<Bytes> FieldBytes(const ExpressionValue& value);

private:
    using DevicePathTexts = std::vector<std::optional<std::u16string>>;

    Status FindPage(const Formset& formset, PageIndex& page);
    /// The device-path text of each page's driver, in page-table order. They are found once: an expression may look
    /// for a page by its path at every step, and each text is a call to the platform.
    const DevicePathTexts& PagePaths();

    const ControlRecord& control_;
    std::optional<DevicePathTexts> pagePaths_;
};

}  // namespace ovani
