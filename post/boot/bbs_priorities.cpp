// Numbers the devices in the Legacy BIOS's own table, in the order in which it is to try them.
#include <algorithm>

#include "engine/boot_order/legacy_groups.h"
#include "platform/base/variables.h"
#include "post/boot/legacy_order.h"

namespace ovani {
namespace {

class BbsPriorities {
public:
    // Starts by taking back the priorities of an earlier attempt.
    explicit BbsPriorities(std::span<efi::BbsEntry> table)
        : table_(table),
          groups_(ReadLegacyGroups(ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid).value_or(Bytes())).groups) {
        for (efi::BbsEntry& entry : table_) {
            if (IsNumbered(entry)) entry.bootPriority = efi::kBbsUnprioritized;
        }
    }

    void Append(uint16_t bbsIndex) { table_[bbsIndex].bootPriority = next_++; }

    // The option's enabled devices come next, and its disabled ones are never tried. A device that the Legacy BIOS
    // has itself ranked last, or barred, is numbered only with `overrule`.
    void AppendGroup(const LoadOptionEntry* option, bool overrule) {
        const LegacyGroup* group = option ? StoredGroupOf(*option) : nullptr;
        if (!group) return;
        for (const LegacyDeviceEntry& device : option->legacyDevices) {
            if (!group->Contains(device.bbsIndex) && IsOpen(device.bbsIndex)) {
                table_[device.bbsIndex].bootPriority = efi::kBbsIgnore;
            }
        }
        for (const uint16_t device : group->devices) {
            if (device != BbsIndexOf(device) || !IsOpen(device)) continue;
            if (overrule || table_[device].bootPriority == efi::kBbsUnprioritized) Append(device);
        }
    }

private:
    static bool IsNumbered(const efi::BbsEntry& entry) { return entry.bootPriority < efi::kBbsIgnore; }

    // Neither numbered yet, nor ignored.
    bool IsOpen(uint16_t index) const { return index < table_.size() && table_[index].bootPriority > efi::kBbsIgnore; }

    // Found by its devices: the option's offset follows the edit copy, in which unsaved defaults may have moved it.
    const LegacyGroup* StoredGroupOf(const LoadOptionEntry& option) const {
        if (option.legacyDevices.empty()) return nullptr;
        const uint16_t first = option.legacyDevices.front().bbsIndex;
        const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const LegacyGroup& group) {
            return group.type == option.LegacyDeviceType() &&
                   (group.Contains(first) || group.Contains(kLegacyDeviceDisabled | first));
        });
        return found == groups_.end() ? nullptr : &*found;
    }

    std::span<efi::BbsEntry> table_;
    std::vector<LegacyGroup> groups_;
    uint16_t next_ = 0;
};

}  // namespace

Status SetBbsPrioritiesForOrder(const LoadOptionEntry& option, std::span<const uint16_t> order) {
    const std::optional<BbsInfo> bbs = GetBbsInfo();
    if (!bbs) return Status::NotFound;
    BbsPriorities priorities(bbs->table);
    if (order.empty()) priorities.AppendGroup(&option, true);
    for (const uint16_t number : order) priorities.AppendGroup(FindBootOption(number), true);
    return Status::Success;
}

Status SetBbsPrioritiesForDevice(const LoadOptionEntry& option, size_t device) {
    const std::optional<BbsInfo> bbs = GetBbsInfo();
    if (!bbs) return Status::NotFound;
    if (device >= option.legacyDevices.size() || option.legacyDevices[device].bbsIndex >= bbs->table.size()) {
        return Status::InvalidParameter;
    }
    BbsPriorities priorities(bbs->table);
    priorities.Append(option.legacyDevices[device].bbsIndex);
    for (const uint16_t number : BootOptions().StoredOrder()) priorities.AppendGroup(FindBootOption(number), false);
    return Status::Success;
}

}  // namespace ovani
