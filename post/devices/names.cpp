#include "post/devices/names.h"

#include "engine/boot_order/load_options.h"
#include "engine/hii/strings.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/file_system.h"
#include "post/boot/short_paths.h"
#include "post/devices/storage.h"
#include "strings/boot_manager.h"

namespace ovani {
namespace {

constexpr size_t kMaxConnectionNameLength = 51;
constexpr size_t kMaxPathTextLength = 511;

constexpr size_t kSataCapabilitiesWord = 76;
constexpr uint16_t kSataSpeedBits = 0x0006;
constexpr uint8_t kUsbPhysicalClass = 5;
constexpr uint8_t kUsbMassStorageClass = 8;

template <typename... Arguments>
std::u16string Name(StringId format, Arguments... arguments) {
    return Format(GetString(format), arguments...).substr(0, kMaxConnectionNameLength);
}

// In the BBS table the drives follow the floppy, two to a channel.
bool IsSataDrive(uint16_t bbsIndex, std::span<const efi::HddInfo> drives) {
    const size_t drive = bbsIndex - size_t{1};
    if (drive / 2 >= drives.size()) return false;
    const uint16_t capabilities = drives[drive / 2].identifyDrive[drive % 2][kSataCapabilitiesWord];
    return capabilities != UINT16_MAX && (capabilities & kSataSpeedBits) != 0;
}

std::optional<std::u16string> AtaName(efi::AtapiNode ata, bool sata) {
    constexpr StringId kPositions[] = {str::kPrimaryMaster, str::kPrimarySlave, str::kSecondaryMaster,
                                       str::kSecondarySlave};
    const size_t position = ata.slave + 2u * ata.secondary;
    if (sata) return Name(str::kSataConnection, position);
    return position < std::size(kPositions) ? std::optional(Name(kPositions[position])) : std::nullopt;
}

std::u16string MacName(const efi::MacAddressNode& mac) {
    const uint8_t* a = mac.address;
    return Name(str::kMacConnection, Format("%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]));
}

std::u16string UsbClassName(uint8_t deviceClass) {
    if (deviceClass == kUsbPhysicalClass) return Name(str::kUsbPhysicalConnection, deviceClass);
    if (deviceClass == kUsbMassStorageClass) return Name(str::kUsbMassStorageConnection, deviceClass);
    return Name(str::kUsbClassConnection, deviceClass);
}

std::optional<std::u16string> MessagingNodeName(const DevicePathNode& node, bool sata) {
    switch (node.subType) {
        case efi::kAtapiNode.subType:
            return AtaName(node.As<efi::AtapiNode>(), sata);
        case efi::kScsiNode.subType:
            return Name(str::kScsiConnection, node.As<efi::ScsiNode>().target, node.As<efi::ScsiNode>().lun);
        case efi::kFibreChannelNode.subType: {
            const auto channel = node.As<efi::FibreChannelNode>();
            return Name(str::kFibreChannelConnection, channel.worldWideName, channel.lun);
        }
        case efi::kFirewireNode.subType:
            return Name(str::kFirewireConnection);
        case efi::kUsbNode.subType:
            return Name(str::kUsbConnection, node.As<efi::UsbNode>().parentPort);
        case efi::kI2oNode.subType:
            return Name(str::kI2oConnection, node.As<uint32_t>());
        case efi::kInfiniBandNode.subType:
            return Name(str::kInfiniBandConnection, node.As<efi::InfiniBandNode>().deviceId);
        case efi::kMessagingVendorNode.subType:
            return Name(str::kVendorConnection);
        case efi::kMacAddressNode.subType:
            return MacName(node.As<efi::MacAddressNode>());
        case efi::kIpv4Node.subType:
            return Name(str::kIpv4Connection, node.As<efi::Ipv4Node>().localPort);
        case efi::kIpv6Node.subType:
            return Name(str::kIpv6Connection, node.As<efi::Ipv6Node>().localPort);
        case efi::kUartNode.subType:
            return Name(str::kUartConnection, node.As<efi::UartNode>().baudRate);
        case efi::kUsbClassNode.subType:
            return UsbClassName(node.As<efi::UsbClassNode>().deviceClass);
        case efi::kLogicalUnitNode.subType:
            return Name(str::kLogicalUnitConnection, node.As<uint8_t>());
        case efi::kSataNode.subType:
            return Name(str::kSataPortConnection, node.As<efi::SataNode>().hbaPort);
        case efi::kIscsiNode.subType:
            return Name(str::kIscsiConnection, node.As<efi::IscsiNode>().lun);
        default:
            return std::nullopt;
    }
}

std::u16string PartitionText(const efi::HardDriveNode& partition) {
    const uint32_t number = partition.partitionNumber;
    switch (partition.signatureType) {
        case efi::PartitionSignature::Mbr:
            return Format(u"HD(Part%d,Sig%08X)", number, uint32_t{partition.signature.data1});
        case efi::PartitionSignature::Gpt:
            return Format(u"HD(Part%d,Sig%g)", number, partition.signature);
        default:
            return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, partition.partitionFormat,
                          partition.signatureType);
    }
}

std::u16string NodeText(const DevicePathNode& node) {
    if (node.type == efi::DevicePathType::Acpi) return {};
    if (node.type == efi::DevicePathType::End) return u"|";
    if (node.Is(efi::kPciNode)) {
        return Format(u"PCI(%X|%X)\\", node.As<efi::PciNode>().device, node.As<efi::PciNode>().function);
    }
    if (node.Is(efi::kPcCardNode)) return Format(u"Pccard(Socket %x)\\", node.As<uint8_t>());
    if (node.Is(efi::kHardwareVendorNode)) return Format(u"VenHw(%g)\\", node.As<Guid>());
    if (node.Is(efi::kAtapiNode)) {
        const auto ata = node.As<efi::AtapiNode>();
        return Format(u"ATA(%s,%s)\\", ata.secondary ? u"Sec" : u"Pri", ata.slave ? u"Sl" : u"Ma");
    }
    if (node.Is(efi::kScsiNode)) {
        return Format(u"SCSI(%x,%x)\\", node.As<efi::ScsiNode>().target, node.As<efi::ScsiNode>().lun);
    }
    if (node.Is(efi::kUsbNode)) {
        return Format(u"USB(%x,%x)\\", node.As<efi::UsbNode>().parentPort, node.As<efi::UsbNode>().interface);
    }
    if (node.Is(efi::kMessagingVendorNode)) return Format(u"VenMsg(%g)\\", node.As<Guid>());
    if (node.Is(efi::kHardDriveNode)) return PartitionText(node.As<efi::HardDriveNode>());
    if (node.Is(efi::kCdRomNode)) return Format(u"CDROM(Entry%x)\\", node.As<uint32_t>());
    if (node.Is(efi::kMediaVendorNode)) return Format(u"VenMedia(%g)\\", node.As<Guid>());
    if (node.Is(efi::kFilePathNode)) return TextFromBytes(node.data);
    return Format(u"DevicePath(Type %x, SubType %x)", node.type, node.subType);
}

}  // namespace

std::optional<std::u16string> GetConnectionName(efi::Handle device, uint16_t bbsIndex,
                                                std::span<const efi::HddInfo> drives) {
    const DevicePath path = DevicePath::Of(device).value_or(DevicePath());
    std::optional<std::u16string> name;
    for (const DevicePathNode& node : path.Nodes()) {
        if (node.type != efi::DevicePathType::Messaging) continue;
        if (auto nearer = MessagingNodeName(node, IsSataDrive(bbsIndex, drives))) name = std::move(nearer);
    }
    return name;
}

std::u16string ShortDevicePathText(const DevicePath& path) {
    std::u16string text;
    for (const DevicePathNode& node : path.Nodes()) text += NodeText(node);
    return text.substr(0, kMaxPathTextLength);
}

std::optional<std::u16string> DecorateBootOptionName(const DevicePath& path, std::u16string_view description) {
    if (!StartsWithNode(path, efi::kHardDriveNode)) return std::nullopt;
    const std::optional<DevicePath> full = ExpandHardDriveDevicePath(path);
    if (!full || !LocateDevice(efi::SimpleFileSystemProtocol::kGuid, *full)) {
        return Format(u"%s (Drive not present)", description);
    }
    const std::optional<LocatedDevice> partition = LocateDevice(efi::BlockIoProtocol::kGuid, *full);
    if (!partition) return std::nullopt;
    const efi::Handle disk = FindWholeDiskHandle(partition->handle);
    if (disk == partition->handle) return std::nullopt;

    const std::u16string model = GetDiskModelName(disk);
    const std::optional<uint16_t> connector = GetStorageConnector(disk);
    if (!connector) return model.empty() ? std::u16string(description) : Format(u"%s (%s)", description, model);
    if (connector == kM2Connector) return Format(u"%s (M.2: %s)", description, model);
    return Format(u"%s (SATA6G_%d: %s)", description, *connector + 1, model);
}

void DecorateBootOptionNames() {
    for (LoadOptionEntry& option : BootOptions().options) {
        option.description = DecorateBootOptionName(option.devicePath, option.description).value_or(option.description);
    }
}

}  // namespace ovani
