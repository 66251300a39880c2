#include "engine/boot_order/legacy_groups.h"

#include <algorithm>

#include "engine/boot_order/load_options.h"
#include "platform/base/protocols.h"

namespace ovani {

// A group is its type, a length that counts itself and the devices, and the devices.

bool LegacyGroup::Contains(uint16_t device) const {
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

void LegacyGroup::WriteTo(ByteWriter& writer) const {
    writer.U32(type).U16(static_cast<uint16_t>(Size() - sizeof type)).Append(BytesOfElements(devices));
}

std::optional<LegacyGroup> ReadLegacyGroup(ByteSpan order, size_t offset) {
    ByteReader reader(order);
    reader.Seek(offset);
    const uint32_t type = reader.U32();
    const uint16_t length = reader.U16();
    if (length < sizeof length || length % sizeof(uint16_t) != 0) return std::nullopt;
    const ByteSpan devices = reader.Bytes(length - sizeof length);
    if (reader.Overran()) return std::nullopt;
    return LegacyGroup{offset, type, OrderFromBytes(devices)};
}

LegacyGroups ReadLegacyGroups(ByteSpan order) {
    LegacyGroups result;
    size_t offset = 0;
    while (auto group = ReadLegacyGroup(order, offset)) {
        offset += group->Size();
        result.groups.push_back(std::move(*group));
    }
    result.damaged = offset != order.size();
    return result;
}

efi::Handle BbsInfo::HandleOf(uint16_t device) const {
    return BbsIndexOf(device) < table.size() ? table[BbsIndexOf(device)].handle : nullptr;
}

efi::LegacyBiosProtocol* LocateLegacyBios() { return LocateProtocol<efi::LegacyBiosProtocol>(); }

std::optional<BbsInfo> GetBbsInfo() {
    efi::LegacyBiosProtocol* bios = LocateLegacyBios();
    uint16_t driveCount = 0;
    uint16_t entryCount = 0;
    efi::HddInfo* drives = nullptr;
    efi::BbsEntry* table = nullptr;
    if (!bios || Failed(bios->GetBbsInfo(bios, &driveCount, &drives, &entryCount, &table))) return std::nullopt;
    return BbsInfo{{drives, drives ? driveCount : size_t{0}}, {table, table ? entryCount : size_t{0}}};
}

}  // namespace ovani
