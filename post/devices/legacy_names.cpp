#include "post/devices/legacy_names.h"

#include "engine/hii/strings.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/block_io.h"
#include "post/devices/names.h"
#include "post/devices/storage.h"
#include "strings/boot_manager.h"

namespace ovani {
namespace {

constexpr size_t kMaxNameLength = 50;
constexpr std::u16string_view kUnknown = u"Unknown";

struct LegacyDriveNode {
    uint8_t bus;
    uint8_t device;
    uint8_t function;
    uint64_t driveNumber;
} __attribute__((packed));

// The text lies in the first megabyte, often in an option ROM.
std::optional<std::u16string> OwnDescription(const efi::BbsEntry& entry) {
    const uint64_t address = entry.description.segment * uint64_t{16} + entry.description.offset;
    if (address == 0) return std::nullopt;
    std::u16string text;
    while (text.size() < kMaxNameLength) {
        const uint8_t character = GetHardware().ReadMmio8(address + text.size());
        if (character == 0) break;
        text += character;
    }
    return text;
}

std::optional<std::u16string> TypeName(uint16_t deviceType) {
    switch (deviceType) {
        case efi::kBbsFloppy:
            return GetString(str::kFloppyDevice);
        case efi::kBbsHardDisk:
            return GetString(str::kHardDiskDevice);
        case efi::kBbsCdRom:
            return GetString(str::kCdRomDevice);
        case efi::kBbsUsb:
            return GetString(str::kUsbDevice);
        case efi::kBbsEmbeddedNetwork:
            return GetString(str::kNetworkDevice);
        case efi::kBbsBev:
            return GetString(str::kBevDevice);
        default:
            return std::nullopt;
    }
}

std::u16string NameByConnection(const BbsInfo& bbs, uint16_t bbsIndex) {
    const auto connection = GetConnectionName(bbs.HandleOf(bbsIndex), bbsIndex, bbs.drives);
    const auto type = TypeName(bbs.table[bbsIndex].deviceType);
    if (connection && type) return Format(u"%s %s", *connection, *type);
    return Format(u"%s %s", type ? *type : kUnknown, connection ? *connection : kUnknown);
}

bool NamesDrive(const DevicePath& path, const efi::BbsEntry& entry) {
    const std::optional<DevicePathNode> node = path.Find(kLegacyDriveNode);
    if (!node) return false;
    const auto drive = node->As<LegacyDriveNode>();
    return drive.bus == entry.bus && drive.device == entry.device && drive.function == entry.function &&
           drive.driveNumber == entry.assignedDriveNumber;
}

std::optional<DevicePath> DrivePath(const efi::BbsEntry& entry) {
    std::optional<DevicePath> path = DevicePath::Of(entry.handle);
    if (path || entry.deviceType == efi::kBbsCdRom) return path;
    for (const efi::Handle drive : HandlesWith<efi::BlockIoProtocol>()) {
        path = DevicePath::Of(drive);
        if (path && NamesDrive(*path, entry)) return path;
    }
    return std::nullopt;
}

}  // namespace

std::u16string GetLegacyDeviceName(const BbsInfo& bbs, uint16_t bbsIndex) {
    const efi::BbsEntry& entry = bbs.table[bbsIndex];
    const std::optional<std::u16string> description = OwnDescription(entry);
    std::u16string name = description ? *description : NameByConnection(bbs, bbsIndex);
    if (const std::optional<DevicePath> path = DrivePath(entry)) {
        if (const auto size = DeviceSizeText(*path)) name = Format(u"%s %s ", TrimEnd(name), *size);
    }
    return name.substr(0, kMaxNameLength);
}

}  // namespace ovani
