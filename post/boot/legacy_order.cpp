#include "post/boot/legacy_order.h"

#include <algorithm>

#include "engine/boot_order/legacy_groups.h"
#include "platform/base/variables.h"
#include "post/devices/legacy_names.h"

namespace ovani {
namespace {

bool IsDisabled(uint16_t device) { return device >= kLegacyDeviceDisabled; }

bool NamesOnlyKnownDevices(const LegacyGroup& group, const BbsInfo& bbs) {
    return std::all_of(group.devices.begin(), group.devices.end(),
                       [&bbs](uint16_t device) { return BbsIndexOf(device) < bbs.table.size(); });
}

// An option may carry a second path, that of its first device, to tell it from other options of the same type.
bool LegacyGroupMatchesOption(const LoadOptionEntry& option, const LegacyGroup& group, efi::Handle device) {
    const std::optional<DevicePath> devicePath = DevicePath::Of(device);
    if (option.furtherPaths.empty() || !devicePath || DevicePath::Parse(option.furtherPaths) == devicePath) return true;
    return devicePath->Get()->type == group.type;
}

std::optional<LegacyGroup> TakeGroupOf(const LoadOptionEntry& option, std::vector<LegacyGroup>& groups,
                                       const BbsInfo& bbs) {
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const LegacyGroup& group) {
        return group.type == option.LegacyDeviceType() && !group.devices.empty() && NamesOnlyKnownDevices(group, bbs) &&
               LegacyGroupMatchesOption(option, group, bbs.HandleOf(group.devices.front()));
    });
    if (found == groups.end()) return std::nullopt;
    LegacyGroup group = std::move(*found);
    groups.erase(found);
    return group;
}

// A device without a path cannot be listed, so it stays as it is.
bool IsInDisabledDevs(efi::Handle device) {
    const std::optional<DevicePath> path = DevicePath::Of(device);
    return !path || path->IsListedIn(ReadVariable(kDisabledDevsName, kBootManagerGuid).value_or(Bytes()));
}

// BBS indexes shift as drives come and go, so only a device that is known by its path stays disabled.
void MendGroup(LegacyGroup& group, const BbsInfo& bbs) {
    for (uint16_t& device : group.devices) {
        const bool staysDisabled =
            IsDisabled(device) && group.type != efi::kBbsEmbeddedNetwork && IsInDisabledDevs(bbs.HandleOf(device));
        if (!staysDisabled) device = BbsIndexOf(device);
    }
    for (auto position = group.devices.begin(); position != group.devices.end(); ++position) {
        const auto enabled = std::find_if_not(position, group.devices.end(), IsDisabled);
        if (enabled == group.devices.end()) return;
        std::iter_swap(position, enabled);
    }
}

void AdoptGroup(LoadOptionEntry& option, const LegacyGroup& group, size_t offset, const BbsInfo& bbs) {
    option.legacyGroupOffset = offset;
    option.legacyDevices.clear();
    for (const uint16_t device : group.devices) {
        option.legacyDevices.push_back({BbsIndexOf(device), GetLegacyDeviceName(bbs, BbsIndexOf(device))});
    }
}

void PublishGroupCount(uint16_t count) {
    WriteVariable(u"LegacyDev", kLegacyDevOrderGuid, efi::kVariableBootServiceAccess, BytesOf(count));
    WriteVariable(u"LegacyGroup", kLegacyDevOrderGuid, efi::kVariableBootServiceAccess, BytesOf(uint16_t{0}));
}

}  // namespace

Status RebuildLegacyDevOrder(std::vector<uint16_t>& bootOrder) {
    const std::optional<BbsInfo> bbs = GetBbsInfo();
    if (!bbs) return Status::NotFound;

    Bytes stored;
    uint32_t attributes = efi::kVariableNvBsRt;
    if (Failed(ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, stored, &attributes)) || bootOrder.empty()) {
        PublishGroupCount(0);
        return Status::Success;
    }
    auto [unclaimed, damaged] = ReadLegacyGroups(stored);
    if (damaged) return Status::VolumeCorrupted;

    ByteWriter groups;
    uint16_t groupCount = 0;
    std::vector<uint16_t> keptOrder;
    for (const uint16_t number : bootOrder) {
        LoadOptionEntry* option = FindBootOption(number);
        if (!option) continue;
        if (option->IsLegacy()) {
            std::optional<LegacyGroup> group = TakeGroupOf(*option, unclaimed, *bbs);
            if (!group) continue;
            MendGroup(*group, *bbs);
            AdoptGroup(*option, *group, groups.Size(), *bbs);
            group->WriteTo(groups);
            ++groupCount;
        }
        keptOrder.push_back(number);
    }
    // A group that names devices beyond the BBS table could not be judged, and is not ours to throw away.
    for (const LegacyGroup& group : unclaimed) {
        if (!NamesOnlyKnownDevices(group, *bbs)) group.WriteTo(groups);
    }

    bootOrder = std::move(keptOrder);
    PublishGroupCount(groupCount);
    if (SameBytes(groups.View(), stored)) return Status::Success;
    return WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, attributes, groups.View());
}

}  // namespace ovani
