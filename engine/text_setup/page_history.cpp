#include "engine/text_setup/page_history.h"

#include <vector>

#include "engine/forms/tables.h"

namespace ovani {
namespace {

struct PageKey {
    efi::HiiHandle handle = nullptr;
    uint16_t formId = 0;

    bool operator==(const PageKey&) const = default;
};

struct PageHistoryEntry {
    PageKey page;
    std::optional<PageKey> parent;  // none for the page the history starts at
};

std::vector<PageHistoryEntry> history;

std::optional<PageKey> KeyOf(PageIndex index) {
    const PageRecord* page = Tables().Page(index);
    if (!page) return std::nullopt;
    return PageKey{page->handle, page->formId};
}

std::optional<PageIndex> FindPage(const PageKey& key) {
    for (const PageRecord& page : Tables().pages) {
        if (page.handle == key.handle && page.formId == key.formId) return page.index;
    }
    return std::nullopt;
}

}  // namespace

Status PageHistoryPush(PageIndex from, PageIndex to) {
    if (from == to) return Status::Success;
    const auto target = KeyOf(to);
    if (!target) return Status::Aborted;
    for (size_t i = 0; i < history.size(); ++i) {
        if (history[i].page != *target) continue;
        history.resize(i + 1);
        return Status::Success;
    }
    const std::optional<PageKey> parent = history.empty() ? std::nullopt : std::optional(history.back().page);
    history.push_back({*target, parent});
    return Status::Success;
}

Status PageHistoryFind(PageIndex page, PageIndex& parent) {
    const auto key = KeyOf(page);
    if (!key) return Status::NotFound;
    for (const PageHistoryEntry& entry : history) {
        if (entry.page != *key) continue;
        if (!entry.parent) return Status::NotFound;
        const auto found = FindPage(*entry.parent);
        if (!found) return Status::NotFound;
        parent = *found;
        return Status::Success;
    }
    return Status::NotFound;
}

void PageHistoryClear() { history.clear(); }

}  // namespace ovani
