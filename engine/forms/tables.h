// The engine's tables of pages, variables and form sets. They are the built-in ones of the setup data until
// ParseAllFormsets, and again after FreeParseTables.
//
// Between those two calls no record moves or is freed, whatever form sets come and go: a page that lost its form set
// stops being live, and its controls lose their handle. An updated form may take over its old records in place.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/forms/records.h"

namespace ovani {

struct LayoutRecord {
    StringId title = 0;
    StringId secondLine = 0;
};

struct EngineTables {
    std::deque<PageRecord> pages;  // the root page first
    std::deque<VariableRecord> variables;
    std::deque<FormsetInfoRecord> formsetInfos;
    std::deque<FormsetListEntry> formsets;
    std::vector<SpecialControlEntry> specialControls;
    LayoutRecord layout;

    /// Null for an index outside the table.
    PageRecord* Page(size_t index) { return index < pages.size() ? &pages[index] : nullptr; }
    VariableRecord* Variable(size_t index) { return index < variables.size() ? &variables[index] : nullptr; }

    /// All zero for a page without a record.
    const FormsetInfoRecord& FormsetOf(const PageRecord& page) const;
    std::optional<VariableIndex> FindVariable(std::u16string_view name, const Guid& guid) const;
    FormsetListEntry* FindFormset(efi::HiiHandle handle);
    /// The first live page of that form.
    PageRecord* FindPageByFormsetAndForm(const Guid& formset, uint16_t formId);
};

EngineTables& Tables();

/// The page that the setup shows.
extern PageIndex CurrentPageIndex;
/// The page under which the top pages of run-time form sets are placed. The graphical setup sets it.
extern PageIndex ConfiguredParentPage;

// The page that a boot flow has asked for, else the root page.
inline PageIndex StartPageIndex = kRootPage;

struct FormsetTitle {
    StringId title;
    StringId help;
};
std::optional<FormsetTitle> GetFormsetTitle(efi::HiiHandle handle);

}  // namespace ovani
