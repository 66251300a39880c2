#include "board/registers/simulated_registers.h"

#include "platform/base/protocols.h"

namespace ovani::board {
namespace {

constexpr uint16_t kExtendedCmosIndexPort = 0x72;
constexpr uint16_t kExtendedCmosDataPort = 0x73;

constexpr uint32_t kVendorLeaf = 0;
constexpr uint32_t kExtendedFeatureLeaf = 0x80000001;
constexpr CpuidResult kVendor{.eax = 0x10, .ebx = 0x68747541, .ecx = 0x444D4163, .edx = 0x69746E65};  // "AuthenticAMD"
constexpr uint32_t kSignature = 0x00870F10;
constexpr uint32_t kDesktopPackage = 2u << 28;

uint32_t MaskOf(AccessWidth width) { return UINT32_MAX >> (32 - 8 * static_cast<int>(width)); }

// The memory-mapped configuration space of bus 0.
constexpr uint64_t kConfigurationSpace = 0xF8000000;
constexpr uint64_t kSmnIndex = kConfigurationSpace + 0xB8;
constexpr uint64_t kSmnData = kConfigurationSpace + 0xBC;

constexpr uint64_t ConfigurationAddress(uint32_t device, uint32_t function, uint32_t reg) {
    return kConfigurationSpace + (device << 15 | function << 12) + reg;
}

// The root port of the chipset, device 1 function 3, and the bus behind it.
constexpr uint64_t kChipsetBridgeSecondaryBus = ConfigurationAddress(1, 3, 0x19);
constexpr uint8_t kChipsetBus = 2;

// Both channels hold two modules running DDR4-3200 at 16-18-18-38.
constexpr uint32_t kChannelBases[] = {0x50000, 0x150000};
struct TimingRegister {
    uint32_t offset;
    uint32_t value;
};
constexpr TimingRegister kTimings[] = {
    {0x200, 0x00000001},                          // the channel has modules
    {0x204, 16 | 38 << 8 | 18 << 16 | 18 << 24},  // tCL, tRAS, tRCDRD, tRCDWR
    {0x208, 56 | 18 << 16},                       // tRC, tRP
    {0x20C, 4 | 6 << 8 | 12 << 24},               // tRRDS, tRRDL, tRTP
    {0x210, 24},                                  // tFAW
    {0x214, 16 | 4 << 8 | 12 << 16},              // tCWL, tWTRS, tWTRL
    {0x218, 24},                                  // tWR
    {0x220, 2 | 2 << 8 | 2 << 16 | 6 << 24},      // the turnarounds within a rank
    {0x224, 1 | 1 << 8 | 1 << 16 | 6 << 24},      // and between ranks
    {0x228, 3 | 8 << 8},                          // tWRRD, tRDWR
    {0x254, 8u << 24},                            // tCKE
    {0x260, 560 | 416 << 11 | 256u << 22},        // tRFC of the three refresh modes
};

}  // namespace

SimulatedRegisters::SimulatedRegisters(Hardware& machine) : machine_(machine) {
    memory_[kChipsetBridgeSecondaryBus] = kChipsetBus;
    for (const uint32_t base : kChannelBases) {
        for (const TimingRegister& timing : kTimings) smn_[base + timing.offset] = timing.value;
    }
}

CpuidResult SimulatedRegisters::Cpuid(uint32_t leaf, uint32_t) {
    if (leaf == kVendorLeaf) return kVendor;
    if (leaf == kExtendedFeatureLeaf) return {.eax = kSignature, .ebx = kDesktopPackage};
    return {};
}

uint32_t SimulatedRegisters::ReadPort(uint16_t port, AccessWidth width) { return PortRegister(port) & MaskOf(width); }

void SimulatedRegisters::WritePort(uint16_t port, AccessWidth width, uint32_t value) {
    PortRegister(port) = value & MaskOf(width);
}

uint32_t SimulatedRegisters::ReadMmio(uint64_t address, AccessWidth width) {
    if (address == kSmnData) return smn_[ReadMmio(kSmnIndex, AccessWidth::Dword)] & MaskOf(width);
    uint32_t value = 0;
    for (int byte = 0; byte < static_cast<int>(width); ++byte) value |= uint32_t{memory_[address + byte]} << 8 * byte;
    return value;
}

void SimulatedRegisters::WriteMmio(uint64_t address, AccessWidth width, uint32_t value) {
    if (address == kSmnData) {
        smn_[ReadMmio(kSmnIndex, AccessWidth::Dword)] = value & MaskOf(width);
        return;
    }
    for (int byte = 0; byte < static_cast<int>(width); ++byte)
        memory_[address + byte] = static_cast<uint8_t>(value >> 8 * byte);
}

uint32_t& SimulatedRegisters::PortRegister(uint16_t port) {
    return port == kExtendedCmosDataPort ? extendedCmos_[ports_[kExtendedCmosIndexPort]] : ports_[port];
}

Status InstallSimulatedRegisters(Hardware& machine) {
    static SimulatedRegisters registers(machine);
    return InstallProtocol<Hardware>(registers);
}

}  // namespace ovani::board
