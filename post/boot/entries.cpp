#include "post/boot/entries.h"

#include <algorithm>

#include "engine/boot_order/legacy_groups.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "platform/base/work_meter.h"
#include "post/boot/order.h"
#include "strings/boot_manager.h"

namespace ovani {
namespace {

std::vector<uint16_t> EditedBootOrder() { return OrderFromBytes(VariableReadCached(var::kBootOrder)); }

bool Contains(const std::vector<uint16_t>& elements, uint16_t element) {
    CountWork(elements.size());
    return std::find(elements.begin(), elements.end(), element) != elements.end();
}

// Every option once. Those that the edit copy does not name take the places of its markers, and then go last.
std::vector<const LoadOptionEntry*> OptionsInBootOrder() {
    const std::vector<uint16_t> order = EditedBootOrder();
    OptionNumberSet named;
    for (const uint16_t number : order) named.Insert(number);
    std::vector<const LoadOptionEntry*> unnamed;
    for (const LoadOptionEntry& option : BootOptions().options) {
        if (!named.Has(option.number)) unnamed.push_back(&option);
    }

    std::vector<const LoadOptionEntry*> options;
    OptionNumberSet taken;
    auto nextUnnamed = unnamed.begin();
    for (const uint16_t number : order) {
        const LoadOptionEntry* option = FindBootOption(number);
        if (number == BootOptions().disabledMarker && nextUnnamed != unnamed.end()) option = *nextUnnamed++;
        if (option && taken.Insert(option->number)) options.push_back(option);
    }
    options.insert(options.end(), nextUnnamed, unnamed.end());
    return options;
}

std::optional<LegacyGroup> EditedGroupOf(const LoadOptionEntry& option) {
    if (option.legacyDevices.empty()) return std::nullopt;
    std::optional<LegacyGroup> group =
        ReadLegacyGroup(VariableReadCached(var::kLegacyDevOrder), option.legacyGroupOffset);
    if (group && group->devices.empty()) return std::nullopt;
    return group;
}

// Holds for the marker of the edit copy, and for the stored form where there is no edit copy.
bool IsDisabledSlot(uint16_t slot) { return slot != BbsIndexOf(slot); }

}  // namespace

std::vector<BootEntry> BootEntries() {
    std::vector<BootEntry> entries;
    for (const LoadOptionEntry* option : OptionsInBootOrder()) {
        if (!option->IsLegacy()) entries.push_back({option, std::nullopt});
        for (size_t device = 0; device < option->legacyDevices.size(); ++device) entries.push_back({option, device});
    }
    return entries;
}

std::optional<BootEntry> BootEntryAt(size_t position) {
    const std::vector<BootEntry> entries = BootEntries();
    return position < entries.size() ? std::optional(entries[position]) : std::nullopt;
}

const std::u16string& BootEntry::Name() const {
    return legacyDevice ? option->legacyDevices[*legacyDevice].name : option->description;
}

uint16_t CountBootEntries() { return static_cast<uint16_t>(BootEntries().size()); }

std::optional<std::u16string> GetBootEntryName(size_t position) {
    const std::optional<BootEntry> entry = BootEntryAt(position);
    return entry ? GetBootEntryName(*entry) : std::nullopt;
}

std::optional<std::u16string> GetBootEntryName(const BootEntry& entry) {
    if (IsFilteredOut(*entry.option)) return std::nullopt;
    return entry.Name();
}

bool IsBootEntryDisabled(size_t position, OrderState state) {
    const std::optional<BootEntry> entry = BootEntryAt(position);
    return entry && IsBootEntryDisabled(*entry, state);
}

bool IsBootEntryDisabled(const BootEntry& entry, OrderState state) {
    return entry.legacyDevice ? IsLegacyDeviceDisabled(*entry.option, *entry.legacyDevice, state)
                              : IsBootOptionDisabled(*entry.option, state);
}

bool IsBootOptionDisabled(const LoadOptionEntry& option, OrderState state) {
    return state == OrderState::Saved ? !option.IsActive() : !Contains(EditedBootOrder(), option.number);
}

bool IsLegacyDeviceDisabled(const LoadOptionEntry& option, size_t device, OrderState state) {
    if (IsBootOptionDisabled(option, state) || device >= option.legacyDevices.size()) return true;
    // The edits of a group move its devices, so a device is looked for by its index and not by its place.
    const std::optional<LegacyGroup> group = EditedGroupOf(option);
    return !group || !group->Contains(option.legacyDevices[device].bbsIndex);
}

std::u16string GetBootOptionName(const LoadOptionEntry& option) {
    return option.IsLegacy() ? GetLegacyOptionName(option) : option.description;
}

std::u16string GetLegacyOptionName(const LoadOptionEntry& option) {
    const std::optional<LegacyGroup> group = EditedGroupOf(option);
    if (!group) return option.description;
    if (IsDisabledSlot(group->devices.front())) return GetString(str::kDisabledInBbsOrder);
    for (const LegacyDeviceEntry& device : option.legacyDevices) {
        if (device.bbsIndex == group->devices.front()) return device.name;
    }
    return option.description;
}

const LoadOptionEntry* FindLegacyOption(size_t n) {
    for (const LoadOptionEntry& option : BootOptions().options) {
        if (option.IsLegacy() && !IsFilteredOut(option) && n-- == 0) return &option;
    }
    return nullptr;
}

void SelectLegacyGroup(size_t n) {
    if (const LoadOptionEntry* option = FindLegacyOption(n)) SetCurrentLegacyGroup(option);
}

uint16_t GetAdjacentLegacyDevice(const ControlRecord& row, bool up) {
    const uint16_t marker = BootOptions().disabledMarker;
    const std::optional<LegacyGroup> group = CurrentLegacyGroup() ? EditedGroupOf(*CurrentLegacyGroup()) : std::nullopt;
    if (!group) return marker;

    // An offset in front of the group, like a step up from its first slot, wraps to one far beyond its end.
    const std::vector<uint16_t>& slots = group->devices;
    const size_t slot = (IfrQuestionOffset(row) - group->offset - LegacyGroup::kHeaderSize) / sizeof(uint16_t);
    if (slot >= slots.size() || IsDisabledSlot(slots[slot])) return marker;
    const size_t neighbour = up ? slot - 1 : slot + 1;
    return neighbour < slots.size() && !IsDisabledSlot(slots[neighbour]) ? slots[neighbour] : slots[slot];
}

}  // namespace ovani
