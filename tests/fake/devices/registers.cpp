/*
 * Serves register access from plain maps and ties two effects to the fake machine: a write to the
 * reset port or a halt ends the program, and reading the counter spends time.
 */
#include "tests/fake/devices/registers.h"

#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

constexpr uint16_t kResetPort = 0xCF9;
constexpr uint32_t kResetProcessor = 0x04;
constexpr unsigned kReadsPerMillisecond = 5000;

// The width counts bytes: for 2 the mask is 0xFFFF, and 0x12345678 reads as 0x5678.
uint32_t Truncate(uint64_t value, AccessWidth width) {
    return static_cast<uint32_t>(value & ((uint64_t{1} << 8 * static_cast<unsigned>(width)) - 1));
}

}  // namespace

void Registers::Write(std::map<uint64_t, uint64_t>& space, const RegisterWrite& write) {
    space[write.address] = write.value;
    writes.push_back(write);
    if (onWrite) onWrite(write);
}

uint32_t Registers::ReadPort(uint16_t port, AccessWidth width) { return Truncate(ports[port], width); }
uint32_t Registers::ReadMmio(uint64_t address, AccessWidth width) { return Truncate(mmio[address], width); }

void Registers::WritePort(uint16_t port, AccessWidth, uint32_t value) {
    Write(ports, {Space::Port, port, value});
    // Recorded first, so a test still sees the write that reset the machine. 0x06 resets, 0x02
    // does not.
    if (port == kResetPort && (value & kResetProcessor) != 0) Current().program.End(State::Reset);
}

uint64_t Registers::ReadTimeStampCounter() {
    // Time passes with each read, so a loop that waits on the counter ends.
    Current().program.Spin(kReadsPerMillisecond);
    return Current().events.Now() * (kTimeStampHertz / 1000 / efi::kTimerUnitsPerMillisecond);
}

void Registers::Halt() { Current().program.End(State::Halted); }

}  // namespace ovani::fake
