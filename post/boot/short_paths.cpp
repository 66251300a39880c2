#include "post/boot/short_paths.h"

#include <limits>

#include "platform/base/load_option.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/usb_io.h"

namespace ovani {
namespace {

bool IsSamePartition(const DevicePathNode& node, const efi::HardDriveNode& wanted) {
    const auto partition = node.As<efi::HardDriveNode>();
    return node.Is(efi::kHardDriveNode) && partition.partitionNumber == wanted.partitionNumber &&
           partition.signatureType == wanted.signatureType && partition.signature == wanted.signature;
}

template <typename T>
bool MatchesOrAny(T wanted, T actual) {
    return wanted == actual || wanted == std::numeric_limits<T>::max();
}

bool IsOfClass(const efi::UsbDeviceDescriptor& device, const efi::UsbClassNode& wanted) {
    return MatchesOrAny(wanted.vendorId, device.idVendor) && MatchesOrAny(wanted.productId, device.idProduct) &&
           MatchesOrAny(wanted.deviceClass, device.deviceClass) &&
           MatchesOrAny(wanted.deviceSubClass, device.deviceSubClass) &&
           MatchesOrAny(wanted.deviceProtocol, device.deviceProtocol);
}

std::u16string SerialNumberOf(efi::UsbIoProtocol& usb, const efi::UsbDeviceDescriptor& device) {
    uint16_t* languages = nullptr;
    uint16_t tableSize = 0;
    if (Failed(usb.UsbGetSupportedLanguages(&usb, &languages, &tableSize)) || tableSize < sizeof *languages) return {};
    PoolPtr<char16_t> serial;
    if (Failed(usb.UsbGetStringDescriptor(&usb, languages[0], device.serialNumberString, serial.Out()))) return {};
    return std::u16string(ViewOf(serial.Get()));
}

bool UsbDeviceMatches(efi::UsbIoProtocol& usb, const DevicePathNode& node) {
    efi::UsbDeviceDescriptor device{};
    if (Failed(usb.UsbGetDeviceDescriptor(&usb, &device))) return false;
    if (node.Is(efi::kUsbClassNode)) return IsOfClass(device, node.As<efi::UsbClassNode>());

    ByteReader reader(node.data);
    const auto wanted = reader.Read<efi::UsbWwidNode>();
    return !reader.Overran() && wanted.vendorId == device.idVendor && wanted.productId == device.idProduct &&
           TextFromBytes(reader.Rest()) == SerialNumberOf(usb, device);
}

bool CanLoadRemovableMediaFile(efi::Handle volume) {
    std::optional<DevicePath> path = DevicePath::Of(volume);
    if (!path || !ProtocolOn<efi::SimpleFileSystemProtocol>(volume)) return false;
    efi::Handle probe = nullptr;
    if (Failed(LoadBootImage(path->AppendFile(kRemovableMediaBootFile), probe))) return false;
    Boot().UnloadImage(probe);
    return true;
}

}  // namespace

bool StartsWithNode(const DevicePath& path, efi::DevicePathKind kind) {
    const std::optional<DevicePathNode> first = path.First();
    return first && first->Is(kind);
}

std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path) {
    if (!StartsWithNode(path, efi::kHardDriveNode)) return std::nullopt;
    const std::vector<DevicePathNode> nodes = path.Nodes();
    const auto wanted = nodes.front().As<efi::HardDriveNode>();
    for (const efi::Handle handle : HandlesWith<efi::BlockIoProtocol>()) {
        std::optional<DevicePath> full = DevicePath::Of(handle);
        if (!full || full->IsEmpty() || !ProtocolOn<efi::BlockIoProtocol>(handle)->media->logicalPartition) continue;
        if (!IsSamePartition(full->Nodes().back(), wanted)) continue;
        for (const DevicePathNode& node : std::span(nodes).subspan(1)) full->Append(node);
        return full;
    }
    return std::nullopt;
}

efi::Handle FindUsbBootHandle(const DevicePath& path) {
    if (!StartsWithNode(path, efi::kUsbClassNode) && !StartsWithNode(path, efi::kUsbWwidNode)) return nullptr;
    for (const efi::Handle device : HandlesWith<efi::UsbIoProtocol>()) {
        if (!UsbDeviceMatches(*ProtocolOn<efi::UsbIoProtocol>(device), *path.First())) continue;
        // Whoever has the drive open is one of its partitions, or its own file system.
        for (const auto& user : ProtocolUsers(device, efi::DiskIoProtocol::kGuid)) {
            if (CanLoadRemovableMediaFile(user.controllerHandle)) return user.controllerHandle;
        }
    }
    return nullptr;
}

Status LoadBootImage(const DevicePath& path, efi::Handle& image) {
    image = nullptr;
    const Status status = Boot().LoadImage(true, ImageHandle(), path.Get(), nullptr, 0, &image);
    if (status == Status::SecurityViolation && image) Boot().UnloadImage(image);
    if (Failed(status)) image = nullptr;
    return status;
}

}  // namespace ovani
