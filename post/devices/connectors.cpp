// How the board wires the ports of its two SATA controllers, the chipset's and the processor's, to its connectors.
#include <algorithm>
#include <array>

#include "platform/base/protocols.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_io.h"
#include "post/devices/storage.h"
#include "post/platform/cpu.h"

namespace ovani {
namespace {

// For each port, the number printed beside its connector.
using Wiring = std::array<uint8_t, 8>;
constexpr Wiring kIdeModeWiring = {1, 2, 3, 4, 5, 6, 8, 1};
constexpr Wiring kChipsetWiring = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr Wiring kProcessorWiring = {5, 6, 5, 6, 5, 6, 1, 1};

constexpr uint8_t kSecondIdeFunction = 5;
constexpr uint8_t kIntegratedSataDevice = 0x11;
constexpr std::array<uint32_t, 5> kChipsetSataIds = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr std::array<uint16_t, 2> kProcessorSataDeviceIds = {0x7901, 0x7904};

// One port of the processor's controller serves the M.2 socket while two GPIO pads are low.
struct M2Strap {
    std::optional<uint64_t> pad;
    uint32_t port;
};
constexpr uint64_t kM2ModePad = 0xFED816D2;
constexpr uint8_t kPadLevelBits = 0x81;

std::optional<uint16_t> ConnectorOf(const Wiring& wiring, uint64_t port) {
    return port < wiring.size() ? std::optional<uint16_t>(wiring[port] - 1) : std::nullopt;
}

bool IsChipsetController(efi::PciNode pci, uint32_t id) {
    return pci.device == 0 && pci.function == 1 &&
           std::find(kChipsetSataIds.begin(), kChipsetSataIds.end(), id) != kChipsetSataIds.end();
}

bool IsProcessorController(efi::PciNode pci, uint32_t id) {
    if (pci.device == kIntegratedSataDevice) return pci.function == 0;
    return pci.device == 0 && (pci.function == 0 || pci.function == 2) &&
           std::count(kProcessorSataDeviceIds.begin(), kProcessorSataDeviceIds.end(), id >> 16) != 0;
}

M2Strap M2StrapOf(efi::PciNode pci) {
    if (pci.device == kIntegratedSataDevice) return {0xFED81676, 1};
    if (pci.function == 2) return {0xFED8161A, 3};
    switch (GetCpuGeneration()) {
        case CpuGeneration::Third:
        case CpuGeneration::Fourth:
            return {0xFED8161A, 1};
        case CpuGeneration::Fifth:
            return {0xFED8173E, 5};
        default:
            return {std::nullopt, 1};
    }
}

bool IsPadLow(uint64_t pad) { return (GetHardware().ReadMmio8(pad) & kPadLevelBits) == 0; }

std::optional<uint16_t> ProcessorConnector(efi::PciNode pci, uint32_t port) {
    const M2Strap strap = M2StrapOf(pci);
    if (port == strap.port && (!strap.pad || IsPadLow(*strap.pad)) && IsPadLow(kM2ModePad)) return kM2Connector;
    return ConnectorOf(kProcessorWiring, port);
}

// The device id in the high half, the vendor's in the low one.
std::optional<uint32_t> ReadControllerId(const DevicePath& diskPath) {
    const std::optional<LocatedDevice> controller = LocateDevice(efi::PciIoProtocol::kGuid, diskPath);
    if (!controller) return std::nullopt;
    auto* pci = ProtocolOn<efi::PciIoProtocol>(controller->handle);
    uint32_t id = 0;
    if (Failed(pci->PciRead(pci, efi::PciIoWidth::Uint32, 0, 1, &id))) return std::nullopt;
    return id;
}

}  // namespace

std::optional<uint16_t> GetStorageConnector(efi::Handle disk) {
    const DevicePath path = DevicePath::Of(disk).value_or(DevicePath());
    std::optional<efi::PciNode> pci;
    std::optional<DevicePathNode> bus;
    for (const DevicePathNode& node : path.Nodes()) {
        if (node.Is(efi::kPciNode)) pci = node.As<efi::PciNode>();
        if (node.type == efi::DevicePathType::Messaging) bus = node;
    }
    auto* info = ProtocolOn<efi::DiskInfoProtocol>(disk);
    uint32_t channel = 0;
    uint32_t device = 0;
    if (!pci || !bus || bus->Is(efi::kNvmeNode) || !info || Failed(info->WhichIde(info, &channel, &device))) {
        return std::nullopt;
    }
    if (bus->Is(efi::kAtapiNode)) {
        const uint64_t pair = uint64_t{device} + (pci->function == kSecondIdeFunction ? 2 : 0);
        return ConnectorOf(kIdeModeWiring, channel + 2 * pair);
    }

    const std::optional<uint32_t> id = ReadControllerId(path);
    if (id && IsChipsetController(*pci, *id)) return ConnectorOf(kChipsetWiring, channel);
    if (id && IsProcessorController(*pci, *id)) return ProcessorConnector(*pci, channel);
    return std::nullopt;
}

}  // namespace ovani
