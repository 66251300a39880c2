#include "engine/boot_order/load_options.h"

#include "include/engine_variable_index.h"
#include "platform/base/variables.h"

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

LoadOptionEntry* LoadOptionList::Find(uint16_t number) {
    for (LoadOptionEntry& option : options) {
        if (option.number == number) return &option;
    }
    return nullptr;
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
