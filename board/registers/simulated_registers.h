// The registers of the desktop processor and chipset that the reference board stands for. A register holds what was
// last written to it and starts as 0, but for those that describe the memory and the chipset's bridge; only the
// time-stamp counter and the halt are the machine's own. The SMN index/data pair in the host bridge's configuration
// space reaches a space of its own, in which the two memory controllers report their timings.
#pragma once

#include <map>

#include "platform/hardware/hardware.h"

namespace ovani::board {

class SimulatedRegisters final : public Hardware {
public:
    explicit SimulatedRegisters(Hardware& machine);

    CpuidResult Cpuid(uint32_t leaf, uint32_t subLeaf) override;
    uint64_t ReadMsr(uint32_t index) override { return msrs_[index]; }
    void WriteMsr(uint32_t index, uint64_t value) override { msrs_[index] = value; }
    uint32_t ReadPort(uint16_t port, AccessWidth width) override;
    void WritePort(uint16_t port, AccessWidth width, uint32_t value) override;
    uint32_t ReadMmio(uint64_t address, AccessWidth width) override;
    void WriteMmio(uint64_t address, AccessWidth width, uint32_t value) override;
    uint64_t ReadTimeStampCounter() override { return machine_.ReadTimeStampCounter(); }
    void Halt() override { machine_.Halt(); }

private:
    /// The register behind a port: for a data port, the one that its index port selects.
    uint32_t& PortRegister(uint16_t port);

    Hardware& machine_;
    std::map<uint32_t, uint64_t> msrs_;
    std::map<uint16_t, uint32_t> ports_;
    std::map<uint32_t, uint32_t> extendedCmos_;
    std::map<uint64_t, uint8_t> memory_;
    std::map<uint32_t, uint32_t> smn_;
};

/// Publishes the one instance, which the driver then uses in place of the real instructions.
Status InstallSimulatedRegisters(Hardware& machine);

}  // namespace ovani::board
