#include "platform/hardware/hardware.h"

#include "platform/base/protocols.h"

namespace ovani {
namespace {

template <typename T>
T In(uint16_t port) {
    T value;
    asm volatile("in %1, %0" : "=a"(value) : "d"(port));
    return value;
}

template <typename T>
void Out(uint16_t port, uint32_t value) {
    asm volatile("out %0, %1" : : "a"(static_cast<T>(value)), "d"(port));
}

template <typename T>
volatile T& Register(uint64_t address) {
    return *reinterpret_cast<volatile T*>(address);
}

class Instructions final : public Hardware {
public:
    CpuidResult Cpuid(uint32_t leaf, uint32_t subLeaf) override {
        CpuidResult result;
        asm volatile("cpuid"
                     : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx)
                     : "a"(leaf), "c"(subLeaf));
        return result;
    }

    uint64_t ReadMsr(uint32_t index) override {
        uint32_t low, high;
        asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
        return uint64_t{high} << 32 | low;
    }

    void WriteMsr(uint32_t index, uint64_t value) override {
        asm volatile("wrmsr"
                     :
                     : "c"(index), "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32))
                     : "memory");
    }

    uint32_t ReadPort(uint16_t port, AccessWidth width) override {
        if (width == AccessWidth::Byte) return In<uint8_t>(port);
        if (width == AccessWidth::Word) return In<uint16_t>(port);
        return In<uint32_t>(port);
    }

    void WritePort(uint16_t port, AccessWidth width, uint32_t value) override {
        if (width == AccessWidth::Byte) Out<uint8_t>(port, value);
        if (width == AccessWidth::Word) Out<uint16_t>(port, value);
        if (width == AccessWidth::Dword) Out<uint32_t>(port, value);
    }

    uint32_t ReadMmio(uint64_t address, AccessWidth width) override {
        if (width == AccessWidth::Byte) return Register<uint8_t>(address);
        if (width == AccessWidth::Word) return Register<uint16_t>(address);
        return Register<uint32_t>(address);
    }

    void WriteMmio(uint64_t address, AccessWidth width, uint32_t value) override {
        if (width == AccessWidth::Byte) Register<uint8_t>(address) = static_cast<uint8_t>(value);
        if (width == AccessWidth::Word) Register<uint16_t>(address) = static_cast<uint16_t>(value);
        if (width == AccessWidth::Dword) Register<uint32_t>(address) = value;
    }

    uint64_t ReadTimeStampCounter() override { return __builtin_ia32_rdtsc(); }

    void Halt() override {
        for (;;) asm volatile("hlt");
    }
};

Instructions instructions;

}  // namespace

Hardware& NativeHardware() { return instructions; }

Hardware& GetHardware() {
    static Hardware* const simulated = LocateProtocol<Hardware>();
    return simulated ? *simulated : instructions;
}

}  // namespace ovani
