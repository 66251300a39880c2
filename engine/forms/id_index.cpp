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

/// The named values of name/value stores, by their place in the table within each name.
struct NamedEntry {
    uintptr_t handle;
    uint32_t varstoreId;
    std::u16string_view name;  // the record holds it
    VariableIndex index;

    auto Key() const { return std::tuple(handle, varstoreId, name); }
};

/// What a form set declared under one varstore id.
struct StoreEntry {
    uintptr_t handle;
    uint32_t varstoreId;
    IndexedStore store;

    auto Key() const { return std::pair(handle, varstoreId); }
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
    std::vector<NamedEntry> named;
    std::vector<StoreEntry> stores;

    IdIndex() {
        const EngineTables& tables = Tables();
        for (size_t page = 0; page < tables.pages.size(); ++page) AddPage(static_cast<PageIndex>(page));
        for (VariableIndex index = 0; index < tables.variables.size(); ++index) AddVariable(index);
        SortKeepingFirst(questions);
        SortKeepingFirst(formsets);
        SortKeepingFirst(rules);
        SortKeepingFirst(checks);
        SortKeepingFirst(named);
        MergeStores();
    }

    void AddVariable(VariableIndex index) {
        const VariableRecord& variable = Tables().variables[index];
        const uintptr_t handle = KeyOf(variable.handle);
        IndexedStore store;
        if (variable.flags.nameValue) {
            named.push_back({handle, variable.varstoreId, variable.name, index});
            store.firstNamed = index;
            store.longestName = variable.name.size();
        } else {
            store.plain = index;
        }
        stores.push_back({handle, variable.varstoreId, store});
    }

    /// One entry for each store, with the first variable of each kind.
    void MergeStores() {
        std::stable_sort(stores.begin(), stores.end(),
                         [](const StoreEntry& a, const StoreEntry& b) { return a.Key() < b.Key(); });
        std::vector<StoreEntry> merged;
        for (const StoreEntry& entry : stores) {
            if (merged.empty() || merged.back().Key() != entry.Key()) {
                merged.push_back(entry);
                continue;
            }
            IndexedStore& store = merged.back().store;
            if (!store.plain) store.plain = entry.store.plain;
            if (!store.firstNamed) store.firstNamed = entry.store.firstNamed;
            store.longestName = std::max(store.longestName, entry.store.longestName);
        }
        stores = std::move(merged);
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
    const StoreEntry* found = Find(Index().stores, std::pair(KeyOf(handle), varstoreId));
    return found ? found->store : IndexedStore();
}

std::optional<VariableIndex> IndexedNamedValue(efi::HiiHandle handle, uint32_t varstoreId, std::u16string_view name) {
    const NamedEntry* found = Find(Index().named, std::tuple(KeyOf(handle), varstoreId, name));
    return found ? std::optional(found->index) : std::nullopt;
}

void ForgetIdIndex() { index.reset(); }

}  // namespace ovani
