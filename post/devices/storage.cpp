/*
 * Finds the size and the model name of the drive behind a handle or a device path. A partition is
 * first traced back to its whole drive through AncestorsOf, which looks up a growing prefix of the
 * device path, so both answers describe the drive and not the partition. A size is given just for
 * a path with a storage node in it.
 */
#include "post/devices/storage.h"

#include <algorithm>
#include <array>

#include "engine/hii/controller_name.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/uefi/block_io.h"

namespace ovani {
namespace {

constexpr uint32_t kUnknownBlockSize = 0xFFFF;
constexpr size_t kMaxModelLength = 99;

bool IsPartition(efi::Handle handle) {
    const auto* drive = ProtocolOn<efi::BlockIoProtocol>(handle);
    return drive && drive->media->logicalPartition;
}

// The handles with `protocol` on the way from the root to `handle`, the nearest first.
std::vector<efi::Handle> AncestorsOf(efi::Handle handle, const Guid& protocol) {
    const DevicePath path = DevicePath::Of(handle).value_or(DevicePath());
    std::vector<efi::Handle> ancestors;
    DevicePath prefix;
    for (const DevicePathNode& node : path.Nodes()) {
        // A prefix without an exact match adds nothing, and the handle itself is left out.
        // Inserting at the front turns the walk from the root into a list with the nearest first,
        // which FindWholeDiskHandle and GetDiskModelName rely on.
        const std::optional<LocatedDevice> found = LocateDevice(protocol, prefix.Append(node));
        if (found && found->exact && found->handle != handle) ancestors.insert(ancestors.begin(), found->handle);
    }
    return ancestors;
}

bool IsStorageNode(const DevicePathNode& node) {
    return node.Is(efi::kAtapiNode) || node.Is(efi::kUsbNode) || node.Is(efi::kSataNode) || node.Is(efi::kNvmeNode) ||
           node.Is(kLegacyDriveNode);
}

std::optional<std::u16string> BlockDeviceSizeText(const DevicePath& path) {
    const std::optional<LocatedDevice> device = LocateDevice(efi::BlockIoProtocol::kGuid, path);
    if (!device) return std::nullopt;
    const efi::BlockIoMedia& media = *ProtocolOn<efi::BlockIoProtocol>(FindWholeDiskHandle(device->handle))->media;
    if (!media.mediaPresent || media.blockSize == kUnknownBlockSize) return std::nullopt;
    // The product is taken before the shift: 512-byte blocks with a lastBlock of 976773167 make
    // 512 * 976773168 >> 20 = 476940.
    return Format(u" (%dMB) ", media.blockSize * (media.lastBlock + 1) >> 20);
}

}  // namespace

efi::Handle FindWholeDiskHandle(efi::Handle handle) {
    if (!IsPartition(handle)) return handle;
    for (const efi::Handle ancestor : AncestorsOf(handle, efi::BlockIoProtocol::kGuid)) {
        if (!IsPartition(ancestor)) return ancestor;
    }
    return handle;
}

std::optional<std::u16string> DeviceSizeText(const DevicePath& path) {
    const std::vector<DevicePathNode> nodes = path.Nodes();
    return std::any_of(nodes.begin(), nodes.end(), IsStorageNode) ? BlockDeviceSizeText(path) : std::nullopt;
}

std::u16string GetDiskModelName(efi::Handle handle) {
    const efi::Handle disk = FindWholeDiskHandle(handle);
    std::optional<std::u16string> name = GetControllerName(disk);
    // The drive's own name wins; otherwise the nearest parent that can name the drive does, and
    // those above it are not asked.
    for (const efi::Handle parent : AncestorsOf(disk, efi::DevicePath::kGuid)) {
        if (!name) name = GetControllerName(parent, disk);
    }
    return std::u16string(TrimEnd(name.value_or(u"").substr(0, kMaxModelLength)));
}

}  // namespace ovani
