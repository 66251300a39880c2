#include "post/flow/page_overrides.h"

#include <algorithm>
#include <span>

#include "include/main_formset.h"

namespace ovani {
namespace {

/// A form of a form set, in any package that carries it.
struct FormMatch {
    Guid formset;
    uint16_t formId;
};

/// The main form set's second hidden form, and the form set whose first form is only ever reached through a link:
/// this board's packages have neither, a port's may.
constexpr uint16_t kHiddenMainForm = 0x2723;
constexpr Guid kLinkedOnlyFormset = MakeGuid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47");

constexpr FormMatch kKeptOffTabs[] = {
    {kMainFormsetGuid, form::kRoot},
    {kMainFormsetGuid, kHiddenMainForm},
    {kLinkedOnlyFormset, 0},
};

bool IsTab(const Guid& formset, uint16_t formId) {
    return formset == kMainFormsetGuid && std::ranges::find(form::kTabs, formId) != std::end(form::kTabs);
}

bool Matches(std::span<const FormMatch> forms, const Guid& formset, uint16_t formId) {
    return std::ranges::any_of(forms, [&](const FormMatch& m) { return m.formset == formset && m.formId == formId; });
}

}  // namespace

void ApplyPageTableOverridesTo(EngineTables& tables) {
    for (PageRecord& page : tables.pages) {
        if (page.index == kRootPage) continue;
        const Guid& formset = tables.FormsetOf(page).guid;
        if (IsTab(formset, page.formId)) page.parent = kRootPage;
        if (Matches(kKeptOffTabs, formset, page.formId)) {
            page.flags.noTab = true;
            page.flags.runtimeTop = false;
        }
    }
}

void ApplyPageTableOverrides() { ApplyPageTableOverridesTo(Tables()); }

}  // namespace ovani
