// The processor and chipset: registers that hold what was put there, and a time-stamp counter on the fake's clock.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/hardware/hardware.h"

namespace ovani::fake {

enum class Space { Port, Mmio, Msr };

struct RegisterWrite {
    Space space;
    uint64_t address;
    uint64_t value;
    bool operator==(const RegisterWrite&) const = default;
};

class Registers final : public Hardware {
public:
    static constexpr uint64_t kTimeStampHertz = 1'000'000'000;

    /// Whatever is missing reads as zero.
    std::map<uint32_t, CpuidResult> cpuid;
    std::map<uint64_t, uint64_t> ports;
    std::map<uint64_t, uint64_t> mmio;
    std::map<uint64_t, uint64_t> msrs;

    std::vector<RegisterWrite> writes;
    /// Runs after each write: the place to model an index and data pair.
    std::function<void(const RegisterWrite&)> onWrite;

    CpuidResult Cpuid(uint32_t leaf, uint32_t) override { return cpuid[leaf]; }
    uint64_t ReadMsr(uint32_t index) override { return msrs[index]; }
    void WriteMsr(uint32_t index, uint64_t value) override { Write(msrs, {Space::Msr, index, value}); }
    uint32_t ReadPort(uint16_t port, AccessWidth width) override;
    /// The reset port resets the machine.
    void WritePort(uint16_t port, AccessWidth width, uint32_t value) override;
    uint32_t ReadMmio(uint64_t address, AccessWidth width) override;
    void WriteMmio(uint64_t address, AccessWidth, uint32_t value) override {
        Write(mmio, {Space::Mmio, address, value});
    }
    uint64_t ReadTimeStampCounter() override;
    void Halt() override;

private:
    void Write(std::map<uint64_t, uint64_t>& space, const RegisterWrite& write);
};

}  // namespace ovani::fake
