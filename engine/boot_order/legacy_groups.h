// `LegacyDevOrder`: for each legacy boot option, a group that lists its devices in the user's order.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "include/variables/legacy_dev_order.h"
#include "platform/base/bytes.h"
#include "platform/uefi/legacy_bios.h"

namespace ovani {

inline constexpr std::u16string_view kDisabledDevsName = u"DisabledDevs";
inline constexpr Guid kBootManagerGuid = MakeGuid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2");

/// The high byte of a device that is stored as disabled. The low byte is its index in the BBS table.
inline constexpr uint16_t kLegacyDeviceDisabled = 0xFF00;
constexpr uint8_t BbsIndexOf(uint16_t device) { return static_cast<uint8_t>(device); }

struct LegacyGroup {
    static constexpr size_t kHeaderSize = 6;

    size_t offset = 0;  // in the bytes that it was read from
    uint32_t type = 0;
    std::vector<uint16_t> devices;

    size_t Size() const { return kHeaderSize + devices.size() * sizeof(uint16_t); }
    bool Contains(uint16_t device) const;
    void WriteTo(ByteWriter& writer) const;
};

/// Nothing when the group is damaged or does not fit.
std::optional<LegacyGroup> ReadLegacyGroup(ByteSpan order, size_t offset);

struct LegacyGroups {
    std::vector<LegacyGroup> groups;  // those before any damage
    bool damaged = false;
};
LegacyGroups ReadLegacyGroups(ByteSpan order);

/// The Legacy BIOS's own tables: a change to a priority takes effect at the next legacy boot.
struct BbsInfo {
    std::span<efi::HddInfo> drives;
    std::span<efi::BbsEntry> table;

    /// The handle of the device that an entry of a group names, or null.
    efi::Handle HandleOf(uint16_t device) const;
};

/// Null on a platform without one.
efi::LegacyBiosProtocol* LocateLegacyBios();
std::optional<BbsInfo> GetBbsInfo();

}  // namespace ovani
