#include "board/sensors/fan_controller.h"

#include <algorithm>
#include <array>

#include "include/protocols/fan_controller.h"
#include "platform/base/protocols.h"
#include "platform/hardware/hardware.h"

namespace ovani::board {
namespace {

constexpr size_t kBanks = std::tuple_size_v<FanControllerRegisters>;
constexpr uint8_t kEnable = 0x80;
constexpr uint8_t kSlopeBits = 0x7F;

FanControllerRegisters registers;

// The DC/PWM switch of the chassis headers: a set bit selects DC.
constexpr uint64_t kDcSelect = 0xFEC30000;
constexpr uint32_t kDcSwitchBits[kFanHeaders] = {0, 1u << 3, 1u << 4};

struct HeaderRegisters {
    uint8_t control, startTemperature, fullTemperature, startDuty, slope, bendTemperature, bend;
};

HeaderRegisters Header(size_t header) {
    const auto& bank0 = registers[0];
    const auto& bank2 = registers[2];
    const size_t r = 0x60 + 8 * header;
    const size_t s = 16 * header;
    return {bank0[r], bank0[r + 1], bank0[r + 2], bank0[r + 3], bank0[r + 4], bank2[0x10 + s], bank2[0x11 + s]};
}

/// Eighths of a duty step per degree, between two temperatures.
int Rise(int slope, int from, int to) { return to > from ? slope * (to - from) / 8 : 0; }

Status ReadRegister(uint8_t bank, uint8_t reg, uint8_t* value) {
    if (bank >= kBanks || !value) return Status::InvalidParameter;
    *value = registers[bank][reg];
    return Status::Success;
}

Status WriteRegister(uint8_t bank, uint8_t reg, uint8_t value) {
    if (bank >= kBanks) return Status::InvalidParameter;
    registers[bank][reg] = value;
    return Status::Success;
}

FanControllerProtocol controller{.ReadRegister = ReadRegister, .WriteRegister = WriteRegister};

}  // namespace

uint8_t FanDuty(size_t header, int temperature) {
    if (header >= kFanHeaders) return 0;
    const HeaderRegisters fan = Header(header);
    if (fan.fullTemperature > fan.startTemperature && temperature >= fan.fullTemperature) return 0xFF;
    if (temperature < fan.startTemperature) return (fan.control & kEnable) ? fan.startDuty : 0;
    int duty = fan.startDuty + Rise(fan.slope & kSlopeBits, fan.startTemperature, temperature);
    if (fan.bend & kEnable) {
        const int change = (fan.bend & kSlopeBits) >= 0x40 ? (fan.bend & kSlopeBits) - 0x80 : fan.bend & kSlopeBits;
        duty += Rise(change, fan.bendTemperature, temperature);
    }
    return static_cast<uint8_t>(std::clamp(duty, 0, 0xFF));
}

void ResetFanController() {
    for (auto& bank : registers) bank.fill(0);
    // 30 % at 30 degrees, rising to full speed at 75.
    for (size_t header = 0; header < kFanHeaders; ++header) {
        const HeaderRegisters start{kEnable, 30, 75, 77, 32, 0, 0};
        uint8_t* r = &registers[0][0x60 + 8 * header];
        r[0] = start.control;
        r[1] = start.startTemperature;
        r[2] = start.fullTemperature;
        r[3] = start.startDuty;
        r[4] = start.slope;
    }
}

FanControllerRegisters SaveFanController() { return registers; }

void RestoreFanController(const FanControllerRegisters& saved) { registers = saved; }

void HoldFanDuty(size_t header, uint8_t duty) {
    if (header >= kFanHeaders) return;
    // Below a start temperature that is never reached, an enabled header keeps its start duty.
    uint8_t* r = &registers[0][0x60 + 8 * header];
    r[0] = kEnable;
    r[1] = 0xFF;
    r[2] = 0;
    r[3] = duty;
    r[4] = 0;
    registers[2][0x11 + 16 * header] = 0;
}

bool IsDcDriven(size_t header) {
    if (header >= kFanHeaders || kDcSwitchBits[header] == 0) return false;
    return (GetHardware().ReadMmio(kDcSelect, AccessWidth::Dword) & kDcSwitchBits[header]) != 0;
}

Status InstallFanController() {
    ResetFanController();
    return InstallProtocol(controller);
}

}  // namespace ovani::board
