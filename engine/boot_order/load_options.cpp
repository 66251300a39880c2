#include "engine/boot_order/load_options.h"

#include "include/engine_variable_index.h"
#include "platform/base/variables.h"
#include "platform/base/work_meter.h"

namespace ovani {
namespace {

std::optional<uint16_t> currentLegacyGroup;

}  // namespace

bool LoadOptionEntry::IsLegacy() const {
    const auto first = devicePath.First();
    return first && first->Is(efi::kBbsNode);
}

uint16_t LoadOptionEntry::LegacyDeviceType() const {
    return IsLegacy() ? ByteReader(devicePath.First()->data).U16() : 0;
}

// An option listed twice is found by its first place, as a scan from the front would find it.
void LoadOptionList::Reindex() {
    positions.clear();
    for (size_t place = 0; place < options.size(); ++place) positions.try_emplace(options[place].number, place);
    CountWork(options.size());
}

LoadOptionEntry* LoadOptionList::Find(uint16_t number) {
    if (positions.size() != options.size()) Reindex();
    CountWork();
    auto at = positions.find(number);
    if (at != positions.end() && (at->second >= options.size() || options[at->second].number != number)) {
        Reindex();
        at = positions.find(number);
    }
    return at == positions.end() ? nullptr : &options[at->second];
}

LoadOptionEntry& LoadOptionList::Add(LoadOptionEntry option) {
    if (positions.size() == options.size()) positions.try_emplace(option.number, options.size());
    return options.emplace_back(std::move(option));
}

void LoadOptionList::Remove(const LoadOptionEntry& option) {
    options.erase(options.begin() + (&option - options.data()));
    Reindex();
}

bool OptionNumberSet::Insert(uint16_t number) {
    CountWork();
    const bool added = !bits_[number];
    bits_[number] = true;
    return added;
}

bool OptionNumberSet::Has(uint16_t number) const {
    CountWork();
    return bits_[number];
}

std::u16string LoadOptionList::VariableName(uint16_t number) const { return OptionVariableName(prefix, number); }

std::vector<uint16_t> LoadOptionList::StoredOrder() const {
    return OrderFromBytes(ReadVariable(orderName, efi::kGlobalVariableGuid).value_or(Bytes()));
}

LoadOptionList& BootOptions() {
    static LoadOptionList list{.prefix = u"Boot", .orderName = u"BootOrder", .orderVariable = var::kBootOrder};
    return list;
}

LoadOptionList& DriverOptions() {
    static LoadOptionList list{.prefix = u"Driver", .orderName = u"DriverOrder", .orderVariable = var::kDriverOrder};
    return list;
}

LoadOptionList& OptionsOfOrder(uint32_t variable) {
    return variable == var::kDriverOrder ? DriverOptions() : BootOptions();
}

bool& FilterHiddenOptions() {
    static bool filter = false;
    return filter;
}

LoadOptionEntry* CurrentLegacyGroup() { return currentLegacyGroup ? FindBootOption(*currentLegacyGroup) : nullptr; }

void SetCurrentLegacyGroup(const LoadOptionEntry* option) {
    currentLegacyGroup = option ? std::optional(option->number) : std::nullopt;
}

}  // namespace ovani
