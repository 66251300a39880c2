#include "setupui/questions/form_ids.h"

#include <algorithm>

#include "engine/forms/tables.h"

namespace ovani {
namespace {

constexpr Guid kBootFlowFormset = MakeGuid("80E1202E-2697-4264-9CC9-80762C3E5863");
constexpr uint16_t kBootFlowForm = 1;

bool IsForm(const PageRecord& page, uint16_t formId, const Guid& formset) {
    const Guid& own = Tables().FormsetOf(page).guid;
    return page.formId == formId && (own == formset || own == Guid{});
}

}  // namespace

PageRecord* FindPageByFormAndFormset(uint16_t formId, const Guid& formset) {
    for (PageRecord& page : Tables().pages) {
        if (page.IsLive() && IsForm(page, formId, formset)) return &page;
    }
    return nullptr;
}

PageRecord* FindSetupPageByFormId(uint16_t formId) { return FindPageByFormAndFormset(formId, kMainFormsetGuid); }

bool IsSetupForm(const PageRecord& page, uint16_t formId) { return IsForm(page, formId, kMainFormsetGuid); }

bool IsShowablePage(const PageRecord& page) {
    if (!page.IsLive() || IsSetupForm(page, form::kRoot) || IsSetupForm(page, form::kNeverShown)) return false;
    return StartPageIndex != kRootPage || Tables().FormsetOf(page).guid != kBootFlowFormset ||
           page.formId != kBootFlowForm;
}

bool IsTopPage(const PageRecord& page) {
    const PageRecord* parent = Tables().Page(page.parent);
    return page.parent == kRootPage || !parent || parent == &page || IsSetupForm(*parent, form::kRoot);
}

bool IsTabPage(const PageRecord& page) { return IsShowablePage(page) && IsTopPage(page) && !page.flags.noTab; }

std::vector<PageRecord*> PageAncestry(PageRecord& page) {
    std::vector<PageRecord*> pages{&page};
    while (!IsTopPage(*pages.front())) {
        PageRecord* parent = Tables().Page(pages.front()->parent);
        if (std::find(pages.begin(), pages.end(), parent) != pages.end()) break;
        pages.insert(pages.begin(), parent);
    }
    return pages;
}

}  // namespace ovani
