#include "engine/boot_order/order_save.h"

#include <algorithm>

#include "engine/boot_order/legacy_groups.h"
#include "engine/boot_order/load_options.h"
#include "engine/core/events.h"
#include "engine/variables/cache.h"
#include "engine/variables/storage.h"
#include "include/setup_events.h"
#include "platform/base/variables.h"

namespace ovani {
namespace {

using Order = std::vector<uint16_t>;

bool Contains(const Order& order, uint16_t number) {
    return std::find(order.begin(), order.end(), number) != order.end();
}

Status WriteOrDelete(std::u16string_view name, const Guid& guid, uint32_t attributes, ByteSpan data) {
    return data.empty() ? DeleteVariable(name, guid) : WriteVariable(name, guid, attributes, data);
}

// The list follows only a write that succeeded, so that a discard still shows what storage holds.
Status SaveActiveBit(const LoadOptionList& list, LoadOptionEntry& option, bool enabled) {
    uint32_t attributes = option.attributes;
    if (!option.IsHidden()) attributes = enabled ? attributes | kLoadOptionActive : attributes & ~kLoadOptionActive;
    const std::u16string name = list.VariableName(option.number);
    auto data = ReadVariable(name, efi::kGlobalVariableGuid);
    if (data && data->size() >= sizeof attributes) {
        CopyBytes(*data, BytesOf(attributes));
        RETURN_IF_FAILED(WriteVariable(name, efi::kGlobalVariableGuid, efi::kVariableNvBsRt, *data));
    }
    option.attributes = attributes;
    return Status::Success;
}

// An option that the boot manager did not load is not the setup's to drop from the order.
bool Exists(LoadOptionList& list, uint16_t number) {
    const auto isIt = [number](const LoadOptionEntry& option) { return option.number == number; };
    if (std::any_of(list.deleted.begin(), list.deleted.end(), isIt)) return false;
    return list.Find(number) || ReadVariable(list.VariableName(number), efi::kGlobalVariableGuid);
}

// The stored order names every option once: the disabled ones take the places of the markers.
Order StoredFormOf(LoadOptionList& list, const Order& edited) {
    Order disabled;
    for (const LoadOptionEntry& option : list.options) {
        if (!option.IsHidden() && !Contains(edited, option.number)) disabled.push_back(option.number);
    }
    auto nextDisabled = disabled.begin();
    Order order;
    for (const uint16_t number : edited) {
        if (number == list.disabledMarker) {
            if (nextDisabled != disabled.end()) order.push_back(*nextDisabled++);
        } else if (!Contains(order, number) && Exists(list, number)) {
            order.push_back(number);
        }
    }
    for (const LoadOptionEntry& option : list.options) {
        if (!Contains(order, option.number)) order.push_back(option.number);
    }
    return order;
}

Status SaveOptionOrder(LoadOptionList& list) {
    const Order edited = OrderFromBytes(WorkingCache().View(list.orderVariable));
    if (edited.empty() && list.deleted.empty()) return Status::Success;

    FirstFailure failure;
    for (LoadOptionEntry& option : list.options) {
        failure.Note(SaveActiveBit(list, option, Contains(edited, option.number)));
    }
    const Order order = StoredFormOf(list, edited);
    if (list.orderVariable == var::kBootOrder && order != list.StoredOrder()) SignalGuidEvent(kBootOrderChangedEvent);
    failure.Note(WriteOrDelete(list.orderName, efi::kGlobalVariableGuid, efi::kVariableNvBsRt, BytesOfElements(order)));
    std::erase_if(list.deleted, [&](const LoadOptionEntry& option) {
        return failure.Note(DeleteVariable(list.VariableName(option.number), efi::kGlobalVariableGuid));
    });
    return failure.Result();
}

// The devices that are missing from the group take the places of its markers, and go on the list of disabled paths.
void StoreDisabledDevices(const LoadOptionEntry& option, LegacyGroup& group, ByteWriter& disabledPaths) {
    const auto bbs = GetBbsInfo();
    auto slot = group.devices.begin();
    for (const LegacyDeviceEntry& device : option.legacyDevices) {
        if (group.Contains(device.bbsIndex)) continue;
        slot = std::find(slot, group.devices.end(), BootOptions().disabledMarker);
        if (slot == group.devices.end()) return;
        *slot++ = kLegacyDeviceDisabled | device.bbsIndex;
        const efi::Handle handle = bbs ? bbs->HandleOf(device.bbsIndex) : nullptr;
        if (const auto path = handle ? DevicePath::Of(handle) : std::nullopt) disabledPaths.Append(path->View());
    }
}

struct RegroupedDevices {
    ByteWriter editCopy;
    ByteWriter storedForm;
    ByteWriter disabledPaths;
    std::vector<std::pair<LoadOptionEntry*, size_t>> offsets;
};

// The groups follow the order of their options, which has just been saved.
RegroupedDevices RegroupByBootOrder(ByteSpan edited) {
    RegroupedDevices result;
    for (const uint16_t number : BootOptions().StoredOrder()) {
        LoadOptionEntry* option = FindBootOption(number);
        if (!option || option->legacyDevices.empty()) continue;
        auto group = ReadLegacyGroup(edited, option->legacyGroupOffset);
        if (!group) break;
        result.offsets.emplace_back(option, result.editCopy.Size());
        group->WriteTo(result.editCopy);
        StoreDisabledDevices(*option, *group, result.disabledPaths);
        group->WriteTo(result.storedForm);
    }
    return result;
}

Status SaveLegacyDevOrder() {
    RegroupedDevices devices = RegroupByBootOrder(WorkingCache().View(var::kLegacyDevOrder));
    if (devices.offsets.empty()) return Status::Success;

    Bytes before;
    uint32_t attributes = 0;
    if (Failed(ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, before, &attributes))) {
        attributes = efi::kVariableNvBsRt;
    }
    if (!SameBytes(before, devices.storedForm.View())) SignalGuidEvent(kBootOrderChangedEvent);

    FirstFailure failure;
    if (failure.Note(WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, attributes, devices.storedForm.View()))) {
        for (const auto& [option, offset] : devices.offsets) option->legacyGroupOffset = offset;
        WorkingCache().Entry(var::kLegacyDevOrder) = devices.editCopy.Take();
    }
    failure.Note(WriteOrDelete(kDisabledDevsName, kBootManagerGuid, efi::kVariableNvBs, devices.disabledPaths.View()));
    return failure.Result();
}

}  // namespace

Status SaveOrder(uint32_t variable) {
    const Status status =
        variable == var::kLegacyDevOrder ? SaveLegacyDevOrder() : SaveOptionOrder(OptionsOfOrder(variable));
    VariableCacheForgetStored(variable);
    return status;
}

void RestoreDeletedOptions() {
    for (LoadOptionList* list : {&BootOptions(), &DriverOptions()}) {
        for (LoadOptionEntry& option : list->deleted) list->Add(std::move(option));
        list->deleted.clear();
    }
}

}  // namespace ovani
