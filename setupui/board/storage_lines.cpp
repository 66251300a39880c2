/*
 * Works out the text that tells which drive sits on which connector. BuildStorageLines first sets
 * each line to N/A, finds the processor in two wiring tables, then walks the Disk Info handles and
 * sorts the SATA drives by the first PCI node of their paths: the chipset's link or the
 * processor's own controller. LineOf turns the port that a drive reports into a line, and
 * DescribeDrive fills that line from the IDENTIFY data. The texts stay in the shared `lines`, so
 * GetStorageLine has nothing to show before a build.
 */
#include "setupui/board/storage_lines.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "build_settings.h"
#include "include/protocols/chipset_topology.h"
#include "platform/base/device_path.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/pci_root_bridge_io.h"
#include "setupui/board/readout_text.h"

namespace ovani {
namespace {

constexpr size_t kM2Line = 6;
// Keeps the family and extended model fields of the CPUID signature and drops the base model and
// the stepping, so that one table row covers a group of processors: 0x00870F10 becomes 0x00870F00.
constexpr uint32_t kSignatureMask = 0x0FFF0F00;
constexpr uint32_t kDesktopPackage = 2;
constexpr uint32_t kExtendedFeatureLeaf = 0x80000001;

struct PciFunction {
    uint8_t device;
    uint8_t function;
    bool operator==(const PciFunction&) const = default;
};

// The processor's own SATA controller, which serves two ports and the M.2 socket, and the pin that takes its port
// away from the socket.
struct ProcessorSata {
    uint32_t signature;
    // Compared with the first PCI node of a drive's path. For 0x00660F00 it is the controller
    // itself, on bus 0; for the other rows it is the bridge in front of the controller.
    PciFunction bridge;
    uint64_t pin;
    uint32_t m2Port;
};
constexpr ProcessorSata kProcessorSata[] = {
    {0x00660F00, {0x11, 0}, 0xFED81676, 1},
    {0x00800F00, {8, 1}, 0xFED8161A, 3},
    {0x00810F00, {8, 2}, 0xFED8161A, 1},
    {0x00870F00, {8, 3}, 0xFED8173E, 5},
};
constexpr uint64_t kM2ModePin = 0xFED816D2;
constexpr uint8_t kPinActiveBits = 0x81;

// The processor's root port behind which the chipset and its SATA controller sit: the first PCI node of a chipset
// drive's path. A board wired otherwise for the newest processors says so in its build settings.
struct ChipsetLink {
    uint32_t signature;
    PciFunction link;
};
// The setting packs the device into the high byte and the function into the low one: 0x0103 would
// be device 1, function 3. A device that does not fit a byte stops the build, as the braces allow
// no narrowing of a constant.
constexpr PciFunction kFifthGenerationLink = {settings::kFifthGenerationChipsetLink >> 8,
                                              settings::kFifthGenerationChipsetLink & 0xFF};
constexpr ChipsetLink kChipsetLinks[] = {
    {0x00660F00, {2, 4}}, {0x00800F00, {1, 3}}, {0x00810F00, {1, 2}},
    {0x00820F00, {1, 2}}, {0x00810F80, {1, 2}}, {0x00870F00, kFifthGenerationLink},
};

// For each port, the connector's number.
using PortMap = std::array<uint8_t, 8>;
constexpr PortMap kChipsetPorts = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr PortMap kProcessorPorts = {5, 6, 5, 6, 5, 6, 1, 1};

constexpr uint8_t kIdeModeSubClass = 0x01;
constexpr uint8_t kSecondIdeFunction = 5;
constexpr uint32_t kSubClassRegister = 0x0A;

// Holds empty strings until the first build; views handed out by GetStorageLine point into these
// strings.
std::array<std::u16string, kStorageLineCount> lines;

std::u16string LineText(size_t line, std::u16string_view value) {
    const std::u16string label = line == kM2Line ? u"M.2: " : Format(u"SATA6G_%d: ", line + 1);
    return Format(u"%s%s%s%s", readout::kGrey, label, readout::kWhite, value);
}

// The top four bits of EBX are the package type. For a package other than the expected one there
// is no signature, and BuildStorageLines leaves its lines at N/A.
std::optional<uint32_t> ProcessorSignature() {
    const CpuidResult features = GetHardware().Cpuid(kExtendedFeatureLeaf);
    if (features.ebx >> 28 != kDesktopPackage) return std::nullopt;
    return features.eax & kSignatureMask;
}

// Either of the two bits is enough to count as active.
bool IsPinActive(uint64_t pin) { return (GetHardware().ReadMmio8(pin) & kPinActiveBits) != 0; }

// None for a port beyond the table, so a strange port number from the firmware cannot index
// outside it.
std::optional<uint16_t> LineOfPort(const PortMap& map, uint32_t port) {
    if (port >= map.size()) return std::nullopt;
    return static_cast<uint16_t>(map[port] - 1);
}

struct Drive {
    // Borrowed from the handle, not owned.
    efi::DiskInfoProtocol* info;
    DevicePath path;
    PciFunction pci;
};

std::optional<Drive> SataDrive(efi::Handle handle) {
    auto* info = ProtocolOn<efi::DiskInfoProtocol>(handle);
    const std::optional<DevicePath> path = DevicePath::Of(handle);
    if (!info || !path) return std::nullopt;
    std::optional<PciFunction> pci;
    bool sata = false;
    for (const DevicePathNode& node : path->Nodes()) {
        // Only the first PCI node counts, since it tells which root port the drive is behind;
        // later nodes belong to bridges and controllers further down.
        if (node.Is(efi::kPciNode) && !pci) {
            const auto fields = node.As<efi::PciNode>();
            pci = PciFunction{fields.device, fields.function};
        }
        sata = sata || node.Is(efi::kSataNode);
    }
    if (!sata || !pci) return std::nullopt;
    return Drive{info, *path, *pci};
}

/// The function of the PCI I/O that serves the path; none without one.
efi::PciIoProtocol* ControllerOf(const DevicePath& path) {
    const std::optional<LocatedDevice> controller = LocateDevice(efi::PciIoProtocol::kGuid, path);
    return controller ? ProtocolOn<efi::PciIoProtocol>(controller->handle) : nullptr;
}

constexpr uint64_t kConfigurationSpace = 0xF8000000;

// Each function has 4 KiB of configuration space: bus 0, device 1, function 3 is at 0xF8000000 +
// 0x8000 + 0x3000 = 0xF800B000. The arguments must be in range, or one field runs into the next.
constexpr uint64_t ConfigurationAddress(uint32_t bus, uint32_t device, uint32_t function) {
    return kConfigurationSpace + (bus << 20 | device << 15 | function << 12);
}

/// The bus behind a bridge of bus 0, from the memory-mapped configuration space.
uint8_t SecondaryBusOf(PciFunction bridge) {
    constexpr uint32_t kSecondaryBusRegister = 0x19;
    return GetHardware().ReadMmio8(ConfigurationAddress(0, bridge.device, bridge.function) + kSecondaryBusRegister);
}

/// The processor's root ports that the chipset may sit behind, by the index that the chipset's record holds.
constexpr std::array<PciFunction, 8> kChipsetBridges = {
    {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 1}, {1, 2}, {1, 3}}};

/// The bridge behind which the chipset sits; none when the board has no record of it.
std::optional<PciFunction> ChipsetBridge() {
    const auto* topology = LocateProtocol<ChipsetTopologyProtocol>();
    if (!topology || !topology->chipset) return std::nullopt;
    const uint8_t index = topology->chipset->bridge;
    // The index comes from another module's record, so it is checked before it selects a bridge.
    if (index >= kChipsetBridges.size()) return std::nullopt;
    return kChipsetBridges[index];
}

/// The SATA controller whose sub-class tells IDE from AHCI mode.
struct ModeRegister {
    uint8_t bus;
    PciFunction controller;
};

/// The sub-class of the controller, through the Root Bridge I/O. Nothing when the read fails.
std::optional<uint8_t> ReadSubClass(const ModeRegister& mode) {
    auto* rootBridge = LocateProtocol<efi::PciRootBridgeIoProtocol>();
    uint8_t subClass = 0;
    const uint64_t address = efi::PciRootBridgeIoProtocol::Address(mode.bus, mode.controller.device,
                                                                   mode.controller.function, kSubClassRegister);
    if (!rootBridge || Failed(rootBridge->Pci.Read(rootBridge, efi::PciIoWidth::Uint8, address, 1, &subClass)))
        return std::nullopt;
    return subClass;
}

/// Where the processor's own controller is: on bus 0 for the oldest processor, else behind its bridge.
ModeRegister ProcessorModeRegister(const ProcessorSata& processor) {
    constexpr uint32_t kOldestProcessor = 0x00660F00;
    constexpr uint32_t kSecondFunctionProcessor = 0x00800F00;
    // Here the table's entry is already the controller, so no secondary bus is read.
    if (processor.signature == kOldestProcessor) return {0, processor.bridge};
    const uint8_t function = processor.signature == kSecondFunctionProcessor ? 2 : 0;
    return {SecondaryBusOf(processor.bridge), {0, function}};
}

enum class Controller { Chipset, Processor };

// In IDE mode the line comes from channel and device; otherwise the channel is taken as the SATA
// port and goes through the port table of its controller. None when the drive cannot tell its
// channel or the port is not in the table.
std::optional<uint16_t> LineOf(const Drive& drive, Controller controller, const ProcessorSata& processor,
                               const ModeRegister& mode) {
    uint32_t channel = 0;
    uint32_t device = 0;
    if (Failed(drive.info->WhichIde(drive.info, &channel, &device))) return std::nullopt;
    // A failed read gives an empty optional, which equals no sub-class, so the drive is then
    // placed by its port.
    if (ReadSubClass(mode) == kIdeModeSubClass) {
        uint64_t line = uint64_t{channel} * 2 + device;
        if (line == 1 || line == 2) line = 3 - line;
        if (drive.pci.function == kSecondIdeFunction) line += 4;
        // Clamped before narrowing, so that a huge channel number cannot wrap round to a valid
        // line; the caller rejects the clamped value.
        return static_cast<uint16_t>(std::min<uint64_t>(line, UINT16_MAX));
    }
    if (controller == Controller::Chipset) return LineOfPort(kChipsetPorts, channel);
    if (!IsPinActive(processor.pin) && !IsPinActive(kM2ModePin) && channel == processor.m2Port) return kM2Line;
    return LineOfPort(kProcessorPorts, channel);
}

using IdentifyWords = std::array<uint16_t, 256>;

/// The first 512 bytes of the drive's IDENTIFY data. A controller that keeps more asks for a larger buffer, once.
std::optional<IdentifyWords> ReadIdentify(efi::DiskInfoProtocol& info) {
    constexpr uint32_t kLargestIdentify = 64 * 1024;
    std::vector<uint16_t> words(IdentifyWords{}.size());
    uint32_t size = words.size() * sizeof(uint16_t);
    Status status = info.Identify(&info, words.data(), &size);
    if (status == Status::BufferTooSmall) {
        // The driver must ask for more than it was given, and for no more than the limit;
        // otherwise a second try would be pointless or the allocation unreasonable.
        if (size <= words.size() * sizeof(uint16_t) || size > kLargestIdentify) return std::nullopt;
        // Rounds an odd byte count up to whole words. The buffer never shrinks below 256 words,
        // which the copy below relies on.
        words.assign((size + 1) / sizeof(uint16_t), 0);
        status = info.Identify(&info, words.data(), &size);
    }
    if (Failed(status)) return std::nullopt;
    IdentifyWords identify{};
    std::copy_n(words.begin(), identify.size(), identify.begin());
    return identify;
}

std::string ModelOf(std::span<const uint16_t, 256> identify) {
    constexpr size_t kModelFirstWord = 27;
    constexpr size_t kModelWords = 20;
    std::string model;
    for (size_t word = kModelFirstWord; word < kModelFirstWord + kModelWords; ++word) {
        // IDENTIFY strings keep the first character of each pair in the high byte: 0x5341 reads
        // "SA".
        model += static_cast<char>(identify[word] >> 8);
        model += static_cast<char>(identify[word] & 0xFF);
    }
    // Cuts at the first NUL, then takes off the space padding, which would otherwise stand before
    // the capacity.
    model.erase(std::find(model.begin(), model.end(), '\0'), model.end());
    while (!model.empty() && model.back() == ' ') model.pop_back();
    return model;
}

uint64_t CapacityOf(std::span<const uint16_t, 256> identify) {
    // Without 48-bit addressing, words 60 and 61 hold the sector count, in sectors of 512 bytes.
    const bool lba48 = identify[83] & (1u << 10);
    if (!lba48) return (uint64_t{identify[61]} << 16 | identify[60]) * 512;
    uint64_t sectors = 0;
    // The lowest word comes first in the data, so the loop starts at the highest and shifts it up.
    for (size_t word = 103; word >= 100; --word) sectors = sectors << 16 | identify[word];
    const uint16_t sizeFlags = identify[106];
    // Bit 14 set and bit 15 clear mark the word as valid, and bit 12 says that words 117 and 118
    // give the logical sector size.
    const bool longSectors = (sizeFlags & 0xD000) == 0x5000;
    // The size is counted in 16-bit words, hence the doubling: 2048 words are 4096 bytes.
    const uint64_t sectorSize = longSectors ? (uint64_t{identify[118]} << 16 | identify[117]) * 2 : 512;
    return sectors * sectorSize;
}

}  // namespace

bool IsAddOnStorageController(const DevicePath& path) {
    constexpr uint32_t kSataAhciClass = 0x0106;
    constexpr uint32_t kNvmeClass = 0x0108;
    constexpr std::array<uint32_t, 6> kChipsetSataIds = {0x43B51022, 0x43B61022, 0x43B71022,
                                                         0x43B81022, 0x43C81022, 0x43BD1022};
    efi::PciIoProtocol* pci = ControllerOf(path);
    size_t segment = 0, bus = 0, device = 0, function = 0;
    // A path without a usable PCI location counts as not add-on, so BuildStorageLines goes on to
    // place such a drive as the chipset's.
    if (!pci || !pci->GetLocation || Failed(pci->GetLocation(pci, &segment, &bus, &device, &function))) return false;
    // Keeps the address fields apart: device 32 would shift to 1 << 20 and read as bus 1.
    if (bus > UINT8_MAX || device > 31 || function > 7) return false;
    const uint64_t base = ConfigurationAddress(bus, device, function);
    Hardware& hardware = GetHardware();
    const uint32_t id = hardware.ReadMmio(base, AccessWidth::Dword);
    // The word at 0x0A has the sub-class in its low byte and the base class in its high byte, so
    // SATA reads 0x0106.
    const uint32_t classCode = hardware.ReadMmio(base + kSubClassRegister, AccessWidth::Word);
    const bool chipsetOwn = device == 0 && function == 1 &&
                            std::find(kChipsetSataIds.begin(), kChipsetSataIds.end(), id) != kChipsetSataIds.end();
    return !chipsetOwn && (classCode == kSataAhciClass || classCode == kNvmeClass);
}

std::u16string DescribeDrive(std::span<const uint16_t, 256> identify) {
    const std::string model = ModelOf(identify);
    if (identify[0] & 0x8000) return Format(u"%a ATAPI", model);
    constexpr uint64_t kGigabyte = 1'000'000'000;
    const uint64_t bytes = CapacityOf(identify);
    // Decimal gigabytes with one digit, cut off rather than rounded: 500,107,862,016 bytes give
    // "500.1GB".
    return Format(u"%a (%d.%dGB)", model, bytes / kGigabyte, bytes % kGigabyte / (kGigabyte / 10));
}

void BuildStorageLines() {
    // Starting from N/A also clears the drives of an earlier build.
    for (size_t line = 0; line < kStorageLineCount; ++line) lines[line] = LineText(line, u"N/A");
    const std::optional<uint32_t> signature = ProcessorSignature();
    if (!signature) return;
    const auto processor = std::find_if(std::begin(kProcessorSata), std::end(kProcessorSata),
                                        [&](const ProcessorSata& entry) { return entry.signature == *signature; });
    const auto chipset = std::find_if(std::begin(kChipsetLinks), std::end(kChipsetLinks),
                                      [&](const ChipsetLink& entry) { return entry.signature == *signature; });
    // Both tables must know the processor, as either kind of drive may turn up in the loop.
    if (processor == std::end(kProcessorSata) || chipset == std::end(kChipsetLinks)) return;

    for (const efi::Handle handle : HandlesWith<efi::DiskInfoProtocol>()) {
        const std::optional<Drive> drive = SataDrive(handle);
        if (!drive) continue;
        Controller controller;
        ModeRegister mode;
        if (drive->pci == chipset->link) {
            // A card behind the chipset shares the first PCI node with the chipset's own
            // controller, and its port numbers would land on the board's connectors.
            if (IsAddOnStorageController(drive->path)) continue;
            // Without the chipset's record nothing more can be placed.
            const std::optional<PciFunction> bridge = ChipsetBridge();
            if (!bridge) return;
            controller = Controller::Chipset;
            mode = {SecondaryBusOf(*bridge), {0, 1}};
        } else if (drive->pci == processor->bridge) {
            controller = Controller::Processor;
            mode = ProcessorModeRegister(*processor);
        } else {
            continue;
        }
        const std::optional<uint16_t> line = LineOf(*drive, controller, *processor, mode);
        if (!line || *line >= kStorageLineCount) continue;
        // A drive whose IDENTIFY data cannot be read leaves its line as it was. Of two drives that
        // map to one line, the later handle wins.
        if (const auto identify = ReadIdentify(*drive->info)) lines[*line] = LineText(*line, DescribeDrive(*identify));
    }
}

// The view is good until the next BuildStorageLines, which replaces the strings.
std::u16string_view GetStorageLine(size_t line) {
    return line < kStorageLineCount ? std::u16string_view(lines[line]) : std::u16string_view();
}

}  // namespace ovani
