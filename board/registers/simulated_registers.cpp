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

}  // namespace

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
    uint32_t value = 0;
    for (int byte = 0; byte < static_cast<int>(width); ++byte) value |= uint32_t{memory_[address + byte]} << 8 * byte;
    return value;
}

void SimulatedRegisters::WriteMmio(uint64_t address, AccessWidth width, uint32_t value) {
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
