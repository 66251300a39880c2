// The questions, rules and named values of the tables by their ids. Expressions name them at every draw, and another
// driver's form may hold thousands of statements, so a look-up costs the same whatever it finds or misses: the ids are
// sorted once, on the first look-up after the forms changed.
#pragma once

#include <optional>
#include <string_view>

#include "engine/forms/tables.h"

namespace ovani {

/// The position among the page's controls of its first question with this id.
std::optional<size_t> IndexedQuestionOnPage(PageIndex page, uint16_t questionId);
/// The first question with this id on the pages of a form set, in page-table order; null when none has it.
const ControlRecord* IndexedQuestionOfFormset(efi::HiiHandle handle, uint16_t questionId);
/// The first live page of a form set, in page-table order.
std::optional<PageIndex> IndexedFormsetPage(const Guid& formset);
/// The first RULE of the page with this rule id; null when there is none.
const ControlRecord* IndexedRule(PageIndex page, uint16_t ruleId);

/// The nearest control before a check (an INCONSISTENT_IF or NO_SUBMIT_IF record) on its page that is no check itself;
/// null when there is none, and for a copy of a record.
const ControlRecord* IndexedOwnerOfCheck(const ControlRecord& check);

/// The variables that a form set declared under one varstore id: the first plain store, and the first named value of
/// a name/value store, each by its place in the variable table; and the longest name of its named values, past which
/// no name need be read.
struct IndexedStore {
    std::optional<VariableIndex> plain;
    std::optional<VariableIndex> firstNamed;
    size_t longestName = 0;
};
IndexedStore IndexedStoreOf(efi::HiiHandle handle, uint32_t varstoreId);
std::optional<VariableIndex> IndexedNamedValue(efi::HiiHandle handle, uint32_t varstoreId, std::u16string_view name);

/// Whatever changes the pages, their controls or the variables of the tables calls this before anything is looked up
/// again: records that the index found may have gone, and other ones come.
void ForgetIdIndex();

}  // namespace ovani
