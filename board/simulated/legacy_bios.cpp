#include "board/simulated/legacy_bios.h"

#include <algorithm>

#include "board/boot/boot_options.h"
#include "include/variables/legacy_dev_order.h"
#include "platform/base/debug.h"
#include "platform/base/variables.h"
#include "platform/uefi/device_path_nodes.h"

namespace ovani::board {
namespace {

struct DeviceKind {
    uint16_t type;
    const char16_t* description;
};

constexpr DeviceKind kDeviceKinds[] = {
    {efi::kBbsHardDisk, u"Hard Drive"},          {efi::kBbsCdRom, u"CD/DVD Drive"},  {efi::kBbsUsb, u"USB"},
    {efi::kBbsEmbeddedNetwork, u"Network Card"}, {efi::kBbsFloppy, u"Floppy Drive"}, {efi::kBbsBev, u"Add-in Card"},
};

SimulatedLegacyBios& Self(efi::LegacyBiosProtocol* protocol) { return *static_cast<SimulatedLegacyBios*>(protocol); }

}  // namespace

SimulatedLegacyBios::SimulatedLegacyBios() : LegacyBiosProtocol{} {
    LegacyBoot = [](LegacyBiosProtocol* self, const efi::DevicePath*, uint32_t, void*) { return Self(self).Boot(); };
    GetBbsInfo = [](LegacyBiosProtocol* self, uint16_t* driveCount, efi::HddInfo** driveList, uint16_t* entryCount,
                    efi::BbsEntry** entries) {
        *driveCount = static_cast<uint16_t>(Self(self).drives.size());
        *driveList = Self(self).drives.data();
        *entryCount = static_cast<uint16_t>(Self(self).table.size());
        *entries = Self(self).table.data();
        return Status::Success;
    };
}

uint16_t SimulatedLegacyBios::AddDevice(uint16_t type, efi::Handle handle) {
    table.push_back({.bootPriority = efi::kBbsUnprioritized, .deviceType = type, .handle = handle});
    return static_cast<uint16_t>(table.size() - 1);
}

void SimulatedLegacyBios::PublishOptions() const {
    if (ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid)) return;
    ByteWriter groups;
    for (const DeviceKind& kind : kDeviceKinds) {
        ByteWriter devices;
        for (uint16_t index = 0; index < table.size(); ++index) {
            if (table[index].deviceType == kind.type) devices.U16(index);
        }
        if (devices.Size() == 0) continue;
        groups.U32(kind.type).U16(static_cast<uint16_t>(sizeof(uint16_t) + devices.Size())).Append(devices.View());
        const Bytes node = ByteWriter().Write(efi::BbsNode{kind.type, 0}).U8(0).Take();
        AddBootOption({.description = kind.description, .devicePath = DevicePath().Append(efi::kBbsNode, node)});
    }
    WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, efi::kVariableNvBsRt, groups.View());
}

Status SimulatedLegacyBios::Boot() {
    const auto first = std::min_element(table.begin(), table.end(),
                                        [](const auto& a, const auto& b) { return a.bootPriority < b.bootPriority; });
    if (first == table.end() || first->bootPriority >= efi::kBbsIgnore) return Status::NotFound;
    booted.push_back(static_cast<uint16_t>(first - table.begin()));
    DebugPrint("board: legacy boot of BBS device %d\n", booted.back());
    return bootResult;
}

}  // namespace ovani::board
