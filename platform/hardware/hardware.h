// The one door to the processor and chipset: CPUID, model-specific registers, I/O ports and memory-mapped registers.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct CpuidResult {
    uint32_t eax;
    uint32_t ebx;
    uint32_t ecx;
    uint32_t edx;
};

enum class AccessWidth : uint8_t { Byte = 1, Word = 2, Dword = 4 };

/// A board whose registers are simulated installs its own implementation as a protocol under `kGuid`.
class Hardware {
public:
    static constexpr Guid kGuid = MakeGuid("5E0B6C1D-93A4-4F27-8C55-0D7A41B2E960");

    virtual CpuidResult Cpuid(uint32_t leaf, uint32_t subLeaf = 0) = 0;
    virtual uint64_t ReadMsr(uint32_t index) = 0;
    virtual void WriteMsr(uint32_t index, uint64_t value) = 0;
    virtual uint32_t ReadPort(uint16_t port, AccessWidth width) = 0;
    virtual void WritePort(uint16_t port, AccessWidth width, uint32_t value) = 0;
    virtual uint32_t ReadMmio(uint64_t address, AccessWidth width) = 0;
    virtual void WriteMmio(uint64_t address, AccessWidth width, uint32_t value) = 0;
    virtual uint64_t ReadTimeStampCounter() = 0;
    /// Stops the machine for good.
    virtual void Halt() = 0;

    uint8_t ReadPort8(uint16_t port) { return static_cast<uint8_t>(ReadPort(port, AccessWidth::Byte)); }
    void WritePort8(uint16_t port, uint8_t value) { WritePort(port, AccessWidth::Byte, value); }
    uint8_t ReadMmio8(uint64_t address) { return static_cast<uint8_t>(ReadMmio(address, AccessWidth::Byte)); }
    void WriteMmio8(uint64_t address, uint8_t value) { WriteMmio(address, AccessWidth::Byte, value); }

protected:
    ~Hardware() = default;
};

/// The real instructions.
Hardware& NativeHardware();

/// The board's simulated registers when it has published them by the time of the first call, else the real ones.
Hardware& GetHardware();

}  // namespace ovani
