#include "board/sensors/sensors.h"

#include "board/sensors/fan_calibration.h"
#include "board/sensors/fan_controller.h"
#include "include/protocols/sensor.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"

namespace ovani::board {
namespace {

/// Seconds of the day; a machine without a clock stands still at midnight.
int32_t Seconds() {
    efi::Time time{};
    if (Failed(Runtime().GetTime(&time, nullptr))) return 0;
    return time.hour * 3600 + time.minute * 60 + time.second;
}

/// From -amplitude to +amplitude and back in one period, as a triangle.
int32_t Swing(int32_t seconds, int32_t period, int32_t amplitude) {
    const int32_t phase = seconds % period;
    const int32_t half = period / 2;
    const int32_t rising = phase < half ? phase : period - phase;
    return amplitude * (2 * rising - half) / half;
}

/// Two swings of unrelated periods look like a load that comes and goes.
int32_t Wander(int32_t centre, int32_t slow, int32_t fast) {
    const int32_t seconds = Seconds();
    return centre + Swing(seconds, 97, slow) + Swing(seconds, 23, fast);
}

struct FanHeader {
    SensorId sensor;
    int32_t fullSpeedRpm;
    int32_t (*temperature)();
    // Below this duty, in percent, the fan stalls: a lower voltage stops a motor sooner than shorter pulses do. The
    // processor's fan needs more than the 20 percent that setup allows a PWM curve to start at before calibration;
    // its factory curves never come down that far.
    int32_t stallPercentPwm;
    int32_t stallPercentDc;
};

constexpr FanHeader kFans[kFanHeaders] = {
    {SensorId::ProcessorFan, 2400, ProcessorTemperature, 24, 38},
    {SensorId::ChassisFan1, 1500, MotherboardTemperature, 14, 41},
    {SensorId::ChassisFan2, 1300, MotherboardTemperature, 10, 44},
};

int32_t ReadTemperature(SensorId sensor) {
    if (sensor == SensorId::ProcessorTemperature) return ProcessorTemperature();
    if (sensor == SensorId::MotherboardTemperature) return MotherboardTemperature();
    return 0;
}

int32_t ReadMillivolts(SensorId sensor) {
    switch (sensor) {
        case SensorId::CoreVoltage:
            return Wander(1356, 18, 6);
        case SensorId::Rail3V3:
            return Wander(3344, 8, 4);
        case SensorId::Rail5V:
            return Wander(5040, 12, 6);
        case SensorId::Rail12V:
            return Wander(12096, 40, 24);
        default:
            return 0;
    }
}

int32_t ReadRpm(SensorId sensor) {
    for (size_t header = 0; header < kFanHeaders; ++header) {
        if (kFans[header].sensor == sensor) return FanRpm(header);
    }
    return 0;
}

SensorProtocol sensors{.ReadTemperature = ReadTemperature, .ReadMillivolts = ReadMillivolts, .ReadRpm = ReadRpm};

}  // namespace

int32_t FanRpm(size_t header) {
    if (header >= kFanHeaders) return 0;
    const FanHeader& fan = kFans[header];
    const int32_t duty = FanDuty(header, fan.temperature() / 10);
    const int32_t stallPercent = IsDcDriven(header) ? fan.stallPercentDc : fan.stallPercentPwm;
    if (duty * 100 < stallPercent * 0xFF) return 0;
    // A fan never turns quite evenly.
    return fan.fullSpeedRpm * duty / 0xFF + Swing(Seconds(), 7, 9);
}

int32_t ProcessorTemperature() { return Wander(415, 30, 12); }
int32_t MotherboardTemperature() { return Wander(342, 8, 3); }

Status InstallSensors() {
    RETURN_IF_FAILED(InstallFanController());
    RETURN_IF_FAILED(InstallFanCalibration());
    return InstallProtocol(sensors);
}

}  // namespace ovani::board
