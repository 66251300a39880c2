#include "engine/boot_order/order_edit.h"

#include <algorithm>

#include "engine/boot_order/legacy_groups.h"
#include "engine/boot_order/load_options.h"
#include "engine/core/events.h"
#include "include/engine_variable_index.h"
#include "include/setup_events.h"
#include "platform/base/variables.h"

namespace ovani {
namespace {

constexpr uint16_t kFirstDisabledDevice = 0x100;

void ReplaceDevices(Bytes& order, const LegacyGroup& group) {
    CopyBytes(MutableByteSpan(order).subspan(group.offset + LegacyGroup::kHeaderSize), BytesOfElements(group.devices));
}

bool IsFilteredOut(LoadOptionList& list, uint16_t number) {
    const LoadOptionEntry* option = list.Find(number);
    return FilterHiddenOptions() && option && option->IsHidden();
}

// Options that the lists leave out keep their places, and the others move around them.
Status ApplyOptionOrderChange(LoadOptionList& list, Bytes& editCopy, size_t position, uint16_t value) {
    std::vector<uint16_t> order = OrderFromBytes(editCopy);
    if (order.size() < list.options.size()) order.resize(list.options.size(), list.disabledMarker);

    std::vector<size_t> places;
    std::vector<uint16_t> listed;
    for (size_t place = 0; place < order.size(); ++place) {
        if (place != position && IsFilteredOut(list, order[place])) continue;
        places.push_back(place);
        listed.push_back(order[place]);
    }
    const auto chosen = std::find(places.begin(), places.end(), position);
    if (chosen == places.end()) return Status::InvalidParameter;
    OrderEditApply(listed, static_cast<size_t>(chosen - places.begin()), value, list.disabledMarker);
    for (size_t i = 0; i < places.size(); ++i) order[places[i]] = listed[i];
    editCopy = ToBytes(BytesOfElements(order));
    return Status::Success;
}

Status ApplyLegacyDevOrderChange(Bytes& editCopy, size_t offset, uint16_t value) {
    const LoadOptionEntry* option = CurrentLegacyGroup();
    auto group = option && option->IsLegacy() ? ReadLegacyGroup(editCopy, option->legacyGroupOffset) : std::nullopt;
    if (!group) return Status::NotFound;
    const size_t firstDevice = group->offset + LegacyGroup::kHeaderSize;
    if (offset < firstDevice || offset >= group->offset + group->Size()) return Status::InvalidParameter;
    OrderEditApply(group->devices, (offset - firstDevice) / sizeof(uint16_t), value, BootOptions().disabledMarker);
    ReplaceDevices(editCopy, *group);
    return Status::Success;
}

void MarkDisabledOptions(LoadOptionList& list, Bytes& bytes) {
    std::vector<uint16_t> order = OrderFromBytes(bytes);
    for (uint16_t& number : order) {
        const LoadOptionEntry* option = list.Find(number);
        if (option && !option->IsActive() && !option->IsHidden()) number = list.disabledMarker;
    }
    CopyBytes(bytes, BytesOfElements(order));
}

void MarkDisabledDevices(Bytes& order) {
    for (LegacyGroup& group : ReadLegacyGroups(order).groups) {
        for (uint16_t& device : group.devices) {
            if (device >= kFirstDisabledDevice) device = BootOptions().disabledMarker;
        }
        ReplaceDevices(order, group);
    }
}

const LegacyGroup* GroupOfOption(const std::vector<LegacyGroup>& groups, const LoadOptionEntry& option) {
    if (option.legacyDevices.empty()) return nullptr;
    const uint16_t device = option.legacyDevices.front().bbsIndex;
    for (const LegacyGroup& group : groups) {
        if (group.type != option.LegacyDeviceType()) continue;
        if (group.Contains(device) || group.Contains(kLegacyDeviceDisabled | device)) return &group;
    }
    return nullptr;
}

bool DevicePathIsUsb(efi::Handle device) {
    const auto path = device ? DevicePath::Of(device) : std::nullopt;
    return path && (path->Find(efi::kUsbNode) || path->Find(efi::kUsbClassNode) || path->Find(efi::kUsbWwidNode));
}

// USB drives count as hard disks too, but have a group of their own.
bool SameKindOfGroup(const BbsInfo& bbs, const LegacyGroup& a, const LegacyGroup& b) {
    const auto isUsb = [&bbs](const LegacyGroup& group) {
        return !group.devices.empty() && DevicePathIsUsb(bbs.HandleOf(group.devices.front()));
    };
    return a.type == b.type && (a.type != efi::kBbsHardDisk || isUsb(a) == isUsb(b));
}

}  // namespace

void OrderEditApply(std::span<uint16_t> order, size_t position, uint16_t value, uint16_t marker) {
    const auto slot = order.begin() + static_cast<ptrdiff_t>(position);
    if (value == *slot) return;
    if (value == marker) {
        *slot = marker;
        std::rotate(slot, slot + 1, order.end());
        return;
    }
    const auto holder = std::find(order.begin(), order.end(), value);
    if (*slot != marker) {
        if (holder != order.end()) *holder = *slot;
        *slot = value;
    } else if (holder == order.end()) {
        *std::find(order.begin(), order.end(), marker) = value;
    } else {
        std::rotate(holder, holder + 1, std::find(holder, order.end(), marker));
    }
}

Status ApplyOrderChange(uint32_t variable, Bytes& editCopy, size_t offset, uint16_t value) {
    if (variable == var::kLegacyDevOrder) return ApplyLegacyDevOrderChange(editCopy, offset, value);
    return ApplyOptionOrderChange(OptionsOfOrder(variable), editCopy, offset / sizeof(uint16_t), value);
}

void MarkDisabledEntries(uint32_t variable, Bytes& order) {
    if (variable == var::kLegacyDevOrder) return MarkDisabledDevices(order);
    MarkDisabledOptions(OptionsOfOrder(variable), order);
}

Status SyncLegacyDevOrderWithBootOrder(Bytes& target, ByteSpan source) {
    if (!GetBbsInfo()) return Status::NotFound;
    const LegacyGroups available = ReadLegacyGroups(source);
    if (available.damaged) return Status::VolumeCorrupted;

    ByteWriter arranged;
    std::vector<std::pair<LoadOptionEntry*, size_t>> offsets;
    bool complete = true;
    for (const uint16_t number : BootOptions().StoredOrder()) {
        LoadOptionEntry* option = FindBootOption(number);
        complete = option != nullptr;
        if (!complete) break;
        if (const LegacyGroup* group = GroupOfOption(available.groups, *option)) {
            offsets.emplace_back(option, arranged.Size());
            group->WriteTo(arranged);
        }
    }
    if (ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid) != ToBytes(arranged.View())) {
        SignalGuidEvent(kBootOrderChangedEvent);
    }
    if (complete) {
        for (const auto& [option, offset] : offsets) option->legacyGroupOffset = offset;
        target = arranged.Take();
    }
    return Status::Success;
}

Bytes DefaultLegacyDevOrderAlign(ByteSpan defaultOrder) {
    if (defaultOrder.empty()) return {};
    const auto bbs = GetBbsInfo();
    const auto live = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
    const LegacyGroups defaults = ReadLegacyGroups(defaultOrder);
    if (!bbs || !live || live->size() != defaultOrder.size() || defaults.damaged) return {};

    ByteWriter aligned;
    for (const LegacyGroup& group : ReadLegacyGroups(*live).groups) {
        const auto match = std::find_if(defaults.groups.begin(), defaults.groups.end(),
                                        [&](const LegacyGroup& other) { return SameKindOfGroup(*bbs, group, other); });
        if (match != defaults.groups.end()) match->WriteTo(aligned);
    }
    return aligned.Size() == live->size() ? aligned.Take() : *live;
}

}  // namespace ovani
