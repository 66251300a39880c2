#include "engine/forms/form_tree.h"

#include <algorithm>

namespace ovani {
namespace {

PageRecord* PageOfForm(std::span<PageRecord* const> pages, uint16_t formId) {
    const auto page = std::find_if(pages.rbegin(), pages.rend(), [=](PageRecord* p) { return p->formId == formId; });
    return page != pages.rend() ? *page : nullptr;
}

bool LeavesFormset(const efi::IfrRef& ref, const Guid& formset) {
    return ref.devicePath != 0 || (ref.formsetGuid != Guid{} && ref.formsetGuid != formset);
}

}  // namespace

bool IsWithin(const EngineTables& tables, PageIndex page, PageIndex ancestor) {
    for (size_t steps = 0; steps < tables.pages.size() && page < tables.pages.size(); ++steps) {
        if (page == ancestor) return true;
        page = tables.pages[page].parent;
    }
    return false;
}

void BuildFormTree(EngineTables& tables, std::span<PageRecord* const> pages) {
    const PageRecord& root = *pages.front();
    const Guid& formset = tables.FormsetOf(root).guid;
    for (PageRecord* page : pages) {
        for (ControlRecord& control : page->controls) {
            if (control.type != ControlType::Ref) continue;
            const auto ref = control.opcode.As<efi::IfrRef>();
            PageRecord* target = PageOfForm(pages, ref.formId);
            control.destination = target ? target->index : kRootPage;
            if (target && target != &root && target != page && !LeavesFormset(ref, formset))
                target->parent = page->index;
        }
    }
    for (PageRecord* page : pages) {
        if (!IsWithin(tables, page->index, kRootPage)) page->parent = root.index;
    }
}

}  // namespace ovani
