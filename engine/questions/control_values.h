// The value of one control: where it lies, dates and times, refreshing it from storage, and passwords.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

struct ControlRecord;

/// The bytes of a variable that hold a question's value.
struct QuestionField {
    uint32_t variable;
    size_t offset;
    size_t width;  // 0 for a control without a value; for an ordered list, all of its containers

    size_t End() const { return offset + width; }
    friend bool operator==(const QuestionField&, const QuestionField&) = default;
};
QuestionField FieldOf(const ControlRecord& control);

uint16_t ControlValueWidth(const ControlRecord& control);

/// A question's value is in its variable, the real-time clock or the wake-up timer. Only its own members are touched.
Status ReadDateTimeControl(const ControlRecord& control, efi::Time& time);
Status WriteDateTimeControl(const ControlRecord& control, const efi::Time& time);

/// Brings the working value up to date with storage; when it already is, asks the driver. It is no change by the user.
Status RefreshControlValue(const ControlRecord& control);

/// The position of a question among the controls of a page.
std::optional<size_t> FindQuestionOnPage(size_t pageIndex, uint16_t questionId);
/// The question with this id on the given page, else on another page of the same form set; or null.
const ControlRecord* FindQuestion(size_t pageIndex, uint16_t questionId);

/// Whether the question's text is stored as `EncodePassword` gives it.
bool IsEnginePasswordQuestion(const ControlRecord& control);
/// The field of `size` bytes that stores a password. An empty one is all zeros.
Bytes EncodePassword(std::u16string_view text, size_t size);

/// Gives the control a copy of its IFR of its own, in which `options` are all that the question's scope holds.
void ReserveOptionOpcodes(ControlRecord& control, ByteSpan options);

/// Hands the configuration string of an action, if it has one, to Config Routing.
Status RouteActionConfig(const ControlRecord& control);

}  // namespace ovani
