/*
 * Keeps the favourites as one list in memory that the other functions here read and change. An
 * entry holds two keys and a form id, not a pointer, and is turned into a control when one is
 * asked for, so an entry without a question can stay in the list unseen. Hooks bound to the
 * session load the list, save it and clear it. A second variable marks a deliberate deletion and
 * is written at once, while the list itself waits for the save hook.
 */
#include "setupui/favourites/favourite_list.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/questions/marked_controls.h"
#include "platform/base/variables.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/features.h"

namespace ovani {
namespace {

// The questions of a first visit: a prompt of the main form set's strings, on the form that holds it.
struct DefaultFavourite {
    StringId prompt;
    uint16_t formId;
};
constexpr DefaultFavourite kDefaultFavourites[] = {
    {2006, 10009}, {2052, 10009}, {1862, 10009}, {1866, 10009}, {1865, 10009}, {1869, 10009},
    {1872, 10009}, {1969, 10009}, {195, 10037},  {527, 10010},  {3057, 10010}, {38, 10015},
    {2463, 10015}, {36, 10089},   {1795, 10089}, {1240, 10015},
};

std::vector<FavouriteEntry> list;

// Checked both when the defaults are picked and when an entry is resolved, so a stored entry that
// names a marker or the special list yields no question.
bool IsCandidate(const ControlRecord& control) {
    return control.type != ControlType::Marker && GetSpecialControlId(control) != kSpecialListId;
}

void RememberDeletion(bool deleted) {
    const uint8_t flag = deleted ? 1 : 0;
    static_cast<void>(WriteVariable(FavouritesDeletedVariable::kName, FavouritesDeletedVariable::kGuid,
                                    FavouritesDeletedVariable::kAttributes, BytesOf(flag)));
}

// A missing flag, one of another size or one with a value other than 1 counts as not deleted, and
// the defaults are then offered.
bool WasDeletedOnPurpose() {
    const auto flag = ReadVariable(FavouritesDeletedVariable::kName, FavouritesDeletedVariable::kGuid);
    return flag && flag->size() == 1 && (*flag)[0] == 1;
}

// Walks the pages, not the table of defaults, so the entries come in the order of pages and
// controls, and a pair that matches no control adds nothing.
void AppendDefaults() {
    for (const PageRecord& page : Tables().pages) {
        if (!IsShowablePage(page) || !IsSetupForm(page, page.formId)) continue;
        for (const ControlRecord& control : page.controls) {
            if (!IsCandidate(control)) continue;
            const bool listed = std::any_of(std::begin(kDefaultFavourites), std::end(kDefaultFavourites),
                                            [&](const DefaultFavourite& entry) {
                                                return entry.formId == page.formId && entry.prompt == control.prompt;
                                            });
            const auto entry = FavouriteEntryOf(control);
            if (listed && entry && !IsFavourite(control) && list.size() < kMaxFavourites) list.push_back(*entry);
        }
    }
}

void LoadFavourites() {
    list.clear();
    // A stored variable wins even when no entry can be read from it: the list is then empty and no
    // defaults are added.
    if (const auto stored = ReadVariable(MyFavVariable::kName, MyFavVariable::kGuid)) {
        list = ParseFavourites(*stored);
    } else if (!WasDeletedOnPurpose()) {
        AppendDefaults();
    }
}

Status SaveFavourites() {
    // An empty list is stored as no variable at all, which LoadFavourites tells from a first visit
    // by the deletion flag alone. A variable that was absent already counts as saved.
    if (list.empty()) {
        const Status status = DeleteVariable(MyFavVariable::kName, MyFavVariable::kGuid);
        return status == Status::NotFound ? Status::Success : status;
    }
    // The entries are written just as they lie in memory, so their layout must stay the three
    // 16-bit fields that ParseFavourites reads, in the same order.
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(list.data()), list.size() * sizeof(FavouriteEntry));
    return WriteVariable(MyFavVariable::kName, MyFavVariable::kGuid, MyFavVariable::kAttributes, bytes);
}

std::vector<ControlRecord*> FavouriteQuestions() {
    std::vector<ControlRecord*> questions;
    for (const FavouriteEntry& entry : list) {
        if (ControlRecord* question = FavouriteQuestion(entry)) questions.push_back(question);
    }
    return questions;
}

void ForgetFavourites() { list.clear(); }

}  // namespace

void BindFavouriteList(SetupFeatures& features) {
    features.dataLoaded.push_back(LoadFavourites);
    features.saveWithLog.push_back(SaveFavourites);
    features.favouriteQuestions = FavouriteQuestions;
    features.closing.push_back(ForgetFavourites);
}

std::vector<FavouriteEntry> ParseFavourites(ByteSpan stored) {
    std::vector<FavouriteEntry> entries;
    ByteReader reader(stored);
    // With three 16-bit fields to an entry, 20 bytes give three entries and leave 2 bytes unread.
    // Repeated entries do not count towards the limit.
    while (reader.Remaining() >= sizeof(FavouriteEntry) && entries.size() < kMaxFavourites) {
        FavouriteEntry entry{};
        entry.positionKey = reader.U16();
        entry.subKey = reader.U16();
        entry.formId = reader.U16();
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    }
    return entries;
}

std::span<const FavouriteEntry> FavouriteEntries() { return list; }

std::optional<FavouriteEntry> FavouriteEntryOf(const ControlRecord& control) {
    const PageRecord* page = Tables().Page(control.page);
    if (!page || !IsSetupForm(*page, page->formId)) return std::nullopt;
    return FavouriteEntry{control.positionKey, control.subKey, page->formId};
}

ControlRecord* FavouriteQuestion(const FavouriteEntry& entry) {
    PageRecord* page = FindSetupPageByFormId(entry.formId);
    if (!page) return nullptr;
    for (ControlRecord& control : page->controls) {
        // The first control with both keys decides: if it is no candidate the result is null, and
        // later controls are not tried.
        if (control.positionKey == entry.positionKey && control.subKey == entry.subKey) {
            return IsCandidate(control) ? &control : nullptr;
        }
    }
    return nullptr;
}

bool IsFavourite(const ControlRecord& control) {
    const auto entry = FavouriteEntryOf(control);
    return entry && std::find(list.begin(), list.end(), *entry) != list.end();
}

bool AddFavourite(const ControlRecord& control) {
    const auto entry = FavouriteEntryOf(control);
    if (!entry || IsFavourite(control) || list.size() >= kMaxFavourites) return false;
    list.push_back(*entry);
    RememberDeletion(false);
    return true;
}

bool RemoveFavourite(const FavouriteEntry& entry) {
    const auto found = std::find(list.begin(), list.end(), entry);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

void DeleteAllFavourites() {
    list.clear();
    RememberDeletion(true);
}

void RecoverDefaultFavourites() {
    // Clearing comes first because AppendDefaults skips what is listed already and stops adding at
    // the limit.
    list.clear();
    AppendDefaults();
    RememberDeletion(false);
}

}  // namespace ovani
