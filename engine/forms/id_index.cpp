#include "engine/forms/id_index.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/forms/ifr_accessors.h"

namespace ovani {
namespace {

uintptr_t KeyOf(efi::HiiHandle handle) { return reinterpret_cast<uintptr_t>(handle); }

/// The first question of each id on each page, sorted by form set, id and page.
struct QuestionEntry {
    uintptr_t handle;
    uint16_t questionId;
    PageIndex page;
    const ControlRecord* control;
    size_t position;

    auto Key() const { return std::tuple(handle, questionId, page); }
};

/// The first live page of each form set.
struct FormsetEntry {
    std::pair<uint64_t, uint64_t> guid;
    PageIndex page;

    auto Key() const { return guid; }
};

std::pair<uint64_t, uint64_t> KeyOf(const Guid& guid) {
    std::pair<uint64_t, uint64_t> key;
    CopyBytes(MutableBytesOf(key.first), BytesOf(guid).first(sizeof key.first));
    CopyBytes(MutableBytesOf(key.second), BytesOf(guid).subspan(sizeof key.first));
    return key;
}

struct RuleEntry {
    PageIndex page;
    uint16_t ruleId;
    const ControlRecord* rule;

    auto Key() const { return std::tuple(page, ruleId); }
};

/// The question that a check of the page follows, which THIS inside the check stands for.
struct CheckEntry {
    const ControlRecord* check;
    const ControlRecord* owner;

    auto Key() const { return reinterpret_cast<uintptr_t>(check); }
};

/// Plain stores sort before named values, and both by their place in the table.
struct StoreEntry {
    uintptr_t handle;
    uint32_t varstoreId;
    bool named;
    std::u16string_view name;  // of a named value; the record holds it
    VariableIndex index;

    auto Key() const { return std::tuple(handle, varstoreId, named, name); }
};

/// Keeps the first entry of each key: the sort is stable, and the entries were made in table order.
template <typename Entry>
void SortKeepingFirst(std::vector<Entry>& entries) {
    const auto byKey = [](const Entry& a, const Entry& b) { return a.Key() < b.Key(); };
    std::stable_sort(entries.begin(), entries.end(), byKey);
    const auto sameKey = [](const Entry& a, const Entry& b) { return a.Key() == b.Key(); };
    entries.erase(std::unique(entries.begin(), entries.end(), sameKey), entries.end());
}

/// The first entry whose key is not below `key`, or null when that is not `key` itself.
template <typename Entry, typename Key>
const Entry* Find(const std::vector<Entry>& entries, const Key& key) {
    const auto below = [](const Entry& entry, const Key& wanted) { return entry.Key() < wanted; };
    const auto found = std::lower_bound(entries.begin(), entries.end(), key, below);
    return found != entries.end() && found->Key() == key ? &*found : nullptr;
}

struct IdIndex {
    std::vector<QuestionEntry> questions;
    std::vector<FormsetEntry> formsets;
    std::vector<RuleEntry> rules;
    std::vector<CheckEntry> checks;
    std::vector<StoreEntry> stores;

    IdIndex() {
        const EngineTables& tables = Tables();
        for (size_t page = 0; page < tables.pages.size(); ++page) AddPage(static_cast<PageIndex>(page));
        for (VariableIndex index = 0; index < tables.variables.size(); ++index) {
            const VariableRecord& variable = tables.variables[index];
            const bool named = variable.flags.nameValue;
            stores.push_back({KeyOf(variable.handle), variable.varstoreId, named,
                              named ? std::u16string_view(variable.name) : std::u16string_view(), index});
        }
        SortKeepingFirst(questions);
        SortKeepingFirst(formsets);
        SortKeepingFirst(rules);
        SortKeepingFirst(checks);
        SortKeepingFirst(stores);
    }

    void AddPage(PageIndex index) {
        const PageRecord& page = Tables().pages[index];
        if (page.IsLive()) formsets.push_back({KeyOf(Tables().FormsetOf(page).guid), index});
        size_t position = 0;
        const ControlRecord* owner = nullptr;
        for (const ControlRecord& control : page.controls) {
            if (control.IsCheck()) {
                checks.push_back({&control, owner});
            } else {
                owner = &control;
            }
            if (IfrIsQuestion(control.opcode)) {
                questions.push_back({KeyOf(page.handle), control.questionId, index, &control, position});
            }
            if (control.type == ControlType::Rule) rules.push_back({index, control.questionId, &control});
            ++position;
        }
    }
};

std::optional<IdIndex> index;

const IdIndex& Index() {
    if (!index) index.emplace();
    return *index;
}

const QuestionEntry* FindOnPage(PageIndex page, uint16_t questionId) {
    const PageRecord* record = Tables().Page(page);
    return record ? Find(Index().questions, std::tuple(KeyOf(record->handle), questionId, page)) : nullptr;
}

}  // namespace

std::optional<size_t> IndexedQuestionOnPage(PageIndex page, uint16_t questionId) {
    const QuestionEntry* found = FindOnPage(page, questionId);
    return found ? std::optional(found->position) : std::nullopt;
}

const ControlRecord* IndexedQuestionOfFormset(efi::HiiHandle handle, uint16_t questionId) {
    const auto& questions = Index().questions;
    const auto first = std::lower_bound(
        questions.begin(), questions.end(), std::pair(KeyOf(handle), questionId),
        [](const QuestionEntry& entry, const auto& key) { return std::pair(entry.handle, entry.questionId) < key; });
    const bool found = first != questions.end() && first->handle == KeyOf(handle) && first->questionId == questionId;
    return found ? first->control : nullptr;
}

std::optional<PageIndex> IndexedFormsetPage(const Guid& formset) {
    const FormsetEntry* found = Find(Index().formsets, KeyOf(formset));
    return found ? std::optional(found->page) : std::nullopt;
}

const ControlRecord* IndexedRule(PageIndex page, uint16_t ruleId) {
    const RuleEntry* found = Find(Index().rules, std::tuple(page, ruleId));
    return found ? found->rule : nullptr;
}

const ControlRecord* IndexedOwnerOfCheck(const ControlRecord& check) {
    const CheckEntry* found = Find(Index().checks, reinterpret_cast<uintptr_t>(&check));
    return found ? found->owner : nullptr;
}

IndexedStore IndexedStoreOf(efi::HiiHandle handle, uint32_t varstoreId) {
    const auto& stores = Index().stores;
    const auto key = std::pair(KeyOf(handle), varstoreId);
    const auto below = [](const StoreEntry& entry, const auto& wanted) {
        return std::pair(entry.handle, entry.varstoreId) < wanted;
    };
    IndexedStore store;
    for (auto entry = std::lower_bound(stores.begin(), stores.end(), key, below);
         entry != stores.end() && std::pair(entry->handle, entry->varstoreId) == key; ++entry) {
        if (entry->named) {
            store.hasNamedValues = true;
            break;
        }
        store.plain = entry->index;
    }
    return store;
}

std::optional<VariableIndex> IndexedNamedValue(efi::HiiHandle handle, uint32_t varstoreId, std::u16string_view name) {
    const StoreEntry* found = Find(Index().stores, std::tuple(KeyOf(handle), varstoreId, true, name));
    return found ? std::optional(found->index) : std::nullopt;
}

void ForgetIdIndex() { index.reset(); }

}  // namespace ovani
