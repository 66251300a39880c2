/*
 * Keeps one curve record per fan and drive type in `defaults`, and per fan the one in use in
 * `live`, which is published as a protocol. InitFanTuning builds both from the stored settings and
 * must run before the other entry points, which copy, show or program what it built.
 * LoadFanDefaults swaps a fan's live record and, for a chassis fan, its header's DC/PWM switch.
 * ApplyFanSettings takes a chosen profile, updates the records, stores the settings in the working
 * variable and programs the fan controller. Duties run from 0 to 255 in the records and as
 * percentages in the stored settings.
 */
#include "setupui/board/fan_tuning.h"

#include <algorithm>
#include <array>

#include "include/protocols/board_register.h"
#include "include/protocols/fan_controller.h"
#include "platform/base/protocols.h"
#include "platform/base/variables.h"
#include "platform/hardware/hardware.h"
#include "setupui/board/working_variable.h"

namespace ovani {
namespace {

constexpr int kFullDuty = 255;
constexpr int kFullSpeedTemperature = 100;
constexpr int kDefaultDcDuty = 153;
constexpr int kDefaultPwmDuty = 51;
constexpr uint8_t kSmartFan = 0x80;
constexpr uint8_t kSlopeMask = 0x7F;
constexpr size_t kCpuFan = 0;

// The DC/PWM switch of the chassis headers: set in the first register and clear in the second selects DC.
constexpr uint64_t kDcSelect = 0xFEC30000;
constexpr uint64_t kDcDeselect = 0xFEC30008;
constexpr uint32_t kDcSwitchBits[kFanCount] = {0, 1u << 3, 1u << 4};

std::array<std::array<FanCurveRecord, kFanDriveCount>, kFanCount> defaults;
// Other code may hold pointers into this through the protocol or LiveFanRecord, so it is changed
// in place and must not move.
FanCurveTableProtocol live{};
bool published = false;

size_t DriveOf(FanHeaderMode mode) { return mode == FanHeaderMode::Dc ? kDcDrive : kPwmDrive; }

std::optional<size_t> FanIndex(uint32_t fanItem) {
    // An item below the first wraps to a huge number, so the one comparison rejects both ends.
    const uint32_t index = fanItem - kFirstFanItem;
    return index < kFanCount ? std::optional<size_t>(index) : std::nullopt;
}

FanCurve FullSpeedCurve() {
    return {.x = {0, kFullSpeedTemperature, kFullSpeedTemperature, kFullSpeedTemperature, kFullSpeedTemperature},
            .y = {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}};
}

// Temperatures come from the factory data for all points, duties for all but the last, which is
// full duty.
FanCurve FactoryCurve(const FactoryFanCurve& factory) {
    FanCurve curve;
    for (size_t i = 0; i < kFanCurvePoints; ++i) curve.x[i] = factory.temperatures[i];
    for (size_t i = 0; i + 1 < kFanCurvePoints; ++i) curve.y[i] = factory.duties[i];
    curve.y[kFanCurvePoints - 1] = kFullDuty;
    return curve;
}

// Each fan's six header-mode records start like this; InitFanTuning fills in the rest.
void ResetDefaultRecords() {
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        for (size_t drive = 0; drive < kFanDriveCount; ++drive) {
            FanCurveRecord& record = defaults[fan][drive];
            record = {};
            record.fanItem = FanItemOf(fan);
            record.headerMode = drive == kDcDrive ? FanHeaderMode::Dc : FanHeaderMode::Pwm;
            record.fanOffAvailable = fan != kCpuFan && drive == kDcDrive;
            record.fullSpeed = FullSpeedCurve();
            record.minimumDuty = drive == kDcDrive ? kDefaultDcDuty : kDefaultPwmDuty;
        }
    }
}

/// What the processor's sensor reads above the true temperature.
int32_t TemperatureOffset() {
    auto* registers = LocateProtocol<BoardRegisterProtocol>();
    uint16_t ready = 0;
    uint8_t offset = 0;
    if (!registers || Failed(registers->GetStatus(registers, &ready))) return 0;
    if (Failed(registers->Read(registers, BoardRegister::TemperatureOffset, &offset))) return 0;
    return offset;
}

// Read once and shared by the fans. Parts have fallbacks: without calibration the default minimum
// duties hold, and without detection an automatic header counts as PWM.
struct FanInputs {
    std::optional<FanCalibrateData> calibration;
    FanCalibrateFlag flags{};
    std::optional<HardwareMonitorFeatures> detected;
    int32_t temperatureOffset = 0;
};

FanInputs ReadFanInputs() {
    FanInputs inputs;
    inputs.calibration = ReadVariableAs<FanCalibrateData>(FanCalibrateData::kName, FanCalibrateData::kGuid);
    inputs.flags =
        ReadVariableAs<FanCalibrateFlag>(FanCalibrateFlag::kName, FanCalibrateFlag::kGuid).value_or(FanCalibrateFlag{});
    inputs.detected =
        ReadVariableAs<HardwareMonitorFeatures>(HardwareMonitorFeatures::kName, HardwareMonitorFeatures::kGuid);
    inputs.temperatureOffset = TemperatureOffset();
    return inputs;
}

uint8_t DetectedDc(const HardwareMonitorFeatures& detected, size_t fan) {
    return fan == kCpuFan ? detected.cpuFanIsDc : detected.chassisFanIsDc[fan - 1];
}

FanHeaderMode EffectiveMode(const FanSettings& settings, const FanInputs& inputs, size_t fan) {
    if (settings.controlMode == FanControlMode::Dc) return FanHeaderMode::Dc;
    const bool automatic =
        settings.controlMode == FanControlMode::Disabled || settings.controlMode == FanControlMode::Automatic;
    if (automatic && inputs.detected && DetectedDc(*inputs.detected, fan) == 1) return FanHeaderMode::Dc;
    return FanHeaderMode::Pwm;
}

/// A profile byte beyond the stored ones reads as Standard.
FanProfile StoredProfile(const FanSettings& settings) {
    return settings.profile <= FanProfile::Manual ? settings.profile : FanProfile::Standard;
}

int32_t MinimumDuty(const FanInputs& inputs, size_t fan, FanHeaderMode mode) {
    const FanCalibration wanted = mode == FanHeaderMode::Dc ? FanCalibration::Dc : FanCalibration::Pwm;
    // A minimum measured in the other mode does not apply to this one. A measured 30 percent
    // becomes a duty of 77.
    if (inputs.calibration && inputs.flags.fans[fan] == wanted)
        return DutyFromPercent(inputs.calibration->minimumPercent[fan]);
    return mode == FanHeaderMode::Dc ? kDefaultDcDuty : kDefaultPwmDuty;
}

void FillProfileBlocks(FanCurveRecord& record, const LumFanConfig& config, size_t fan, size_t drive,
                       int32_t temperatureOffset) {
    record.standard = FactoryCurve(config.standard[fan][drive]);
    // Copied before the temperature correction below, so each of the three curves gets it once.
    record.turbo = record.standard;
    record.silent = record.standard;
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        // A positive offset makes Turbo reach the same duties at lower temperatures and Silent at
        // higher ones.
        record.turbo.x[i] -= config.turboOffsets[drive][i];
        record.silent.x[i] += config.silentOffsets[drive][i];
    }
    if (fan != kCpuFan) return;
    // The processor's sensor reads high; its fan's curves are moved down by as much.
    const size_t lastCorrected = drive == kPwmDrive ? 2 : 1;
    for (FanCurve* curve : {&record.standard, &record.turbo, &record.silent}) {
        for (size_t i = 1; i <= lastCorrected; ++i) curve->x[i] -= temperatureOffset;
    }
}

// Lower and middle points are stored per drive, the upper one once for both. The first duty is
// record.minimumDuty, so BuildFanRecords must set that beforehand.
void FillManualBlock(FanCurveRecord& record, const FanSettings& settings, size_t drive) {
    FanCurve& manual = record.manual;
    manual.x = {record.baseTemperature, settings.lowerTemperature[drive], settings.middleTemperature[drive],
                settings.upperTemperature, kManualTopTemperature};
    manual.y = {record.minimumDuty, DutyFromPercent(settings.lowerPercent[drive]),
                DutyFromPercent(settings.middlePercent[drive]), DutyFromPercent(settings.upperPercent), kFullDuty};
    NormalizeManualCurve(manual.x, record.baseTemperature);
}

void BuildFanRecords(size_t fan, const FanSettings& settings, const LumFanConfig& config, const FanInputs& inputs) {
    const FanHeaderMode effective = EffectiveMode(settings, inputs, fan);
    // Both drives are filled whichever is in effect, so LoadFanDefaults can change over without
    // reading the variables again.
    for (size_t drive = 0; drive < kFanDriveCount; ++drive) {
        FanCurveRecord& record = defaults[fan][drive];
        // ApplyFanSettings stores full speed as control mode Disabled; here it is turned back into
        // the profile.
        record.profile =
            settings.controlMode == FanControlMode::Disabled ? FanProfile::FullSpeed : StoredProfile(settings);
        if (fan == kCpuFan) {
            record.headerMode = FanHeaderMode::Fixed;
            record.fanOff = false;
        } else {
            record.fanOff = drive == kDcDrive && settings.allowStop;
        }
        // The other drive keeps the default minimum from ResetDefaultRecords.
        if (drive == DriveOf(effective)) record.minimumDuty = MinimumDuty(inputs, fan, effective);
        FillProfileBlocks(record, config, fan, drive, inputs.temperatureOffset);
        FillManualBlock(record, settings, drive);
    }
    live.fans[fan] = defaults[fan][DriveOf(effective)];
}

void Publish() {
    if (published) return;
    efi::Handle handle = nullptr;
    // After a failed install the flag stays false and the next InitFanTuning tries again; after a
    // good one the records are just refreshed in place.
    published = Succeeded(InstallProtocol(handle, live));
}

class FanRegisters {
public:
    FanRegisters(FanControllerProtocol& controller, size_t fan) : controller_(controller), fan_(fan) {}

    void SetFullSpeed() {
        Write(0, Bank0(0x60), kSmartFan);
        Write(0, Bank0(0x63), 0xFF);
        ClearBends();
    }

    void ProgramThreePoints(int t1, int t2, int t3, int d1, int d2) {
        Write(2, Bank2(0x11), 0);
        Write(0, Bank0(0x60), kSmartFan);
        Write(0, Bank0(0x61), t1);
        Write(0, Bank0(0x62), t3);
        Write(0, Bank0(0x63), d1);
        // From 51 to 153 over 20 degrees: 102 * 8 / 20 gives 40 eighths per degree.
        const uint8_t k1 = FanSlope(d2 - d1, t2 - t1);
        Write(0, Bank0(0x64), k1);
        Write(0, Bank0(0x65), 0);
        Write(2, Bank2(0x10), t2);
        Write(2, Bank2(0x13), 0);
        // The second stretch is given as what it adds to the first slope. From 153 to 255 over 10
        // degrees is 81; less 40 that is 41, and with bit 7 it is 0xA9.
        Write(2, Bank2(0x11), static_cast<uint8_t>(FanSlope(kFullDuty - d2, t3 - t2) - k1) | kSmartFan);
        Write(2, Bank2(0x15), 0);
        Write(2, Bank2(0x19), 0);
        Finish();
    }

    void ProgramTwoPoints(int t1, int t2, int d1) {
        Write(0, Bank0(0x60), kSmartFan);
        Write(0, Bank0(0x61), t1);
        Write(0, Bank0(0x62), t2);
        Write(0, Bank0(0x63), d1);
        Write(0, Bank0(0x64), FanSlope(kFullDuty - d1, t2 - t1));
        Write(0, Bank0(0x65), 0);
        ClearBends();
        Finish();
    }

    void ProgramManual(const FanCurve& manual) {
        const int t1 = manual.x[1], t2 = manual.x[2], t3 = manual.x[3];
        const int p1 = manual.y[1], p2 = manual.y[2], p3 = manual.y[3];
        uint8_t k1 = t2 > t1 ? FanSlope(p2 - p1, t2 - t1) : kSlopeMask;
        const uint8_t k2 = t3 > t2 ? FanSlope(p3 - p2, t3 - t2) : kSlopeMask;
        uint8_t increase = 0;
        // A curve that flattens cannot bend down: one straight line from the first point to the third.
        if (k1 > k2 && t3 > t1) {
            // With duties 100, 200 and 220 at 40, 50 and 70 degrees the slopes would be 80 and
            // then 8; the single line gets 120 * 8 / 30 = 32 and no increase.
            k1 = FanSlope(p3 - p1, t3 - t1);
        } else {
            increase = static_cast<uint8_t>(k2 - k1);
        }
        Write(2, Bank2(0x11), 0);
        Write(0, Bank0(0x61), t1);
        Write(0, Bank0(0x62), t3);
        Write(0, Bank0(0x63), p1);
        Write(0, Bank0(0x64), (Read(0, Bank0(0x64)) & kSmartFan) | k1);
        Write(2, Bank2(0x10), t2);
        Write(2, Bank2(0x13), 0);
        Write(2, Bank2(0x11), increase | kSmartFan);
        Write(2, Bank2(0x15), 0);
        Write(2, Bank2(0x19), 0);
        Finish();
    }

    /// A fan that may stop does so below the first manual point.
    void SetStopBelow(std::optional<int> temperature) {
        // One register serves both: a stop temperature, or bit 7 alone for a fan that keeps
        // turning. ProgramManual does not write it, so a manual curve needs this call as well; the
        // presets and full speed write it themselves.
        Write(0, Bank0(0x60), temperature ? static_cast<uint8_t>(*temperature) : kSmartFan);
    }

private:
    // Fans are 8 apart in bank 0 and 16 apart in bank 2: for fan 1, 0x61 becomes 0x69 and 0x11
    // becomes 0x21.
    uint8_t Bank0(uint8_t reg) const { return static_cast<uint8_t>(reg + 8 * fan_); }
    uint8_t Bank2(uint8_t reg) const { return static_cast<uint8_t>(reg + 16 * fan_); }

    uint8_t Read(uint8_t bank, uint8_t reg) {
        uint8_t value = 0;
        (void)controller_.ReadRegister(bank, reg, &value);
        return value;
    }
    void Write(uint8_t bank, uint8_t reg, int value) {
        (void)controller_.WriteRegister(bank, reg, static_cast<uint8_t>(value));
    }
    void ClearBends() {
        Write(2, Bank2(0x11), 0);
        Write(2, Bank2(0x15), 0);
        Write(2, Bank2(0x19), 0);
    }
    /// Latches the new curve.
    void Finish() {
        const auto setBit7 = [&](uint8_t reg, bool on) {
            const uint8_t value = Read(0, reg);
            Write(0, reg, on ? value | 0x80 : value & ~0x80);
        };
        setBit7(static_cast<uint8_t>(0x14 + fan_ + 1), true);
        // Bit 7 of 0x0A is pulsed, on and off again, after the curve registers are written; the
        // other bits are kept.
        setBit7(0x0A, true);
        setBit7(0x0A, false);
    }

    FanControllerProtocol& controller_;
    size_t fan_;
};

void ProgramFan(FanControllerProtocol& controller, size_t fan, const FanCurveRecord& record, FanProfile step,
                bool fanOff) {
    FanRegisters registers(controller, fan);
    // Fixed goes the same way as Dc here, which is why ApplyFanSettings changes the record's mode
    // to Pwm first.
    const auto programPreset = [&](const FanCurve& curve) {
        if (record.headerMode == FanHeaderMode::Pwm) {
            registers.ProgramThreePoints(curve.x[0], curve.x[1], curve.x[2], curve.y[0], curve.y[1]);
        } else {
            registers.ProgramTwoPoints(curve.x[0], curve.x[1], curve.y[0]);
        }
    };
    switch (step) {
        case FanProfile::Standard:
            programPreset(record.standard);
            break;
        case FanProfile::Silent:
            programPreset(record.silent);
            break;
        case FanProfile::Turbo:
            programPreset(record.turbo);
            break;
        case FanProfile::Manual:
            registers.ProgramManual(record.manual);
            registers.SetStopBelow(fan != kCpuFan && fanOff ? std::optional<int>(record.manual.x[1]) : std::nullopt);
            break;
        case FanProfile::FullSpeed:
            registers.SetFullSpeed();
            break;
    }
}

// Points 0 and 4 are not stored, since FillManualBlock rebuilds them from the base temperature,
// the minimum duty and the fixed top.
void StoreManualCurve(FanSettings& settings, const FanCurveRecord& record, const FanCurve& curve, size_t drive) {
    settings.lowerTemperature[drive] = static_cast<uint8_t>(curve.x[1]);
    settings.middleTemperature[drive] = static_cast<uint8_t>(curve.x[2]);
    settings.upperTemperature = static_cast<uint8_t>(std::min(curve.x[3], kManualTopTemperature));
    settings.lowerPercent[drive] = static_cast<uint8_t>(PercentFromDuty(std::max(curve.y[1], record.minimumDuty)));
    settings.middlePercent[drive] = static_cast<uint8_t>(PercentFromDuty(curve.y[2]));
    const int upper = PercentFromDuty(curve.y[3]);
    // An upper duty below the minimum or above 100 percent is stored as 100, so the fallback makes
    // the fan faster, not slower.
    settings.upperPercent = static_cast<uint8_t>(curve.y[3] >= record.minimumDuty && upper <= 100 ? upper : 100);
}

}  // namespace

// Adding 0.5 rounds to nearest: 50 percent is 127.5 and becomes 128, which PercentFromDuty turns
// back into 50.
int DutyFromPercent(int percent) { return static_cast<int>(static_cast<float>(percent) * 255.0f / 100.0f + 0.5f); }
int PercentFromDuty(int duty) { return static_cast<int>(static_cast<float>(duty) * 100.0f / 255.0f + 0.5f); }

uint8_t FanSlope(int rise, int run) {
    if (run <= 0 || rise < 0) return kSlopeMask;
    // Eighths of a duty step per degree, rounded down and at most 127, which is just under 16
    // steps per degree.
    const int64_t eighths = int64_t{rise} * 8 / run;
    return static_cast<uint8_t>(std::min<int64_t>(eighths, kSlopeMask));
}

void NormalizeManualCurve(std::span<int32_t, kFanCurvePoints> t, int32_t base) {
    // Compares as unsigned, so a negative temperature counts as huge and is brought down to the
    // limit.
    const auto lower = [](int32_t& value, int32_t limit) { value = std::min<uint32_t>(value, limit); };
    t[0] = base;
    for (size_t i = 1; i < kFanCurvePoints; ++i) {
        // With a base of 40 the floors for points 1 to 4 are 40, 45, 50 and 55.
        const int32_t floor = base + 5 * static_cast<int32_t>(i - 1);
        if (static_cast<uint32_t>(t[i]) < static_cast<uint32_t>(floor)) t[i] = floor;
    }
    // Works from the top down, since each further limit comes from the point above, already
    // settled. With point 3 at 65, point 2 ends at 60 or less and point 1 at 55 or less.
    lower(t[4], kManualTopTemperature);
    lower(t[3], t[4]);
    lower(t[2], t[3] - 5);
    lower(t[1], t[2] - 5);
}

void InitFanTuning() {
    ResetDefaultRecords();
    const auto settings = ReadWorkingVariable<LumFan>();
    const auto config = ReadWorkingVariable<LumFanConfig>();
    const FanInputs inputs = ReadFanInputs();
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        if (settings && config) {
            BuildFanRecords(fan, settings->fans[fan], *config, inputs);
        } else {
            // Unless both variables are there, a fan gets the bare PWM record: a full-speed curve
            // and the default minimum duty, with the profile curves not filled in.
            live.fans[fan] = defaults[fan][kPwmDrive];
        }
    }
    Publish();
}

const FanCurveRecord* LiveFanRecord(uint32_t fanItem) {
    const auto fan = FanIndex(fanItem);
    return fan ? &live.fans[*fan] : nullptr;
}

void LoadFanDefaults(uint32_t fanItem, FanHeaderMode mode) {
    const auto fan = FanIndex(fanItem);
    if (!fan) return;
    live.fans[*fan] = defaults[*fan][DriveOf(mode)];
    if (*fan == kCpuFan) return;
    Hardware& hardware = GetHardware();
    const uint32_t bit = kDcSwitchBits[*fan];
    const uint32_t selected = hardware.ReadMmio(kDcSelect, AccessWidth::Dword);
    if (mode == FanHeaderMode::Dc) {
        // DC needs both registers changed; for PWM the bit is cleared in the first one alone. The
        // bits of the other headers are kept.
        hardware.WriteMmio(kDcSelect, AccessWidth::Dword, selected | bit);
        hardware.WriteMmio(kDcDeselect, AccessWidth::Dword, hardware.ReadMmio(kDcDeselect, AccessWidth::Dword) & ~bit);
    } else {
        hardware.WriteMmio(kDcSelect, AccessWidth::Dword, selected & ~bit);
    }
}

void ApplyFanSettings(uint32_t fanItem, FanProfile profile, const FanCurve& curve, FanHeaderMode mode, bool fanOff) {
    const auto fan = FanIndex(fanItem);
    auto variable = ReadWorkingVariable<LumFan>();
    // Checked before anything changes, so a refused call leaves records, variable and hardware
    // alone.
    if (!fan || !variable || profile > FanProfile::FullSpeed) return;
    FanSettings& settings = variable->fans[*fan];
    if (*fan == kCpuFan && mode == FanHeaderMode::Fixed) {
        mode = FanHeaderMode::Pwm;
        defaults[*fan][kPwmDrive].headerMode = FanHeaderMode::Pwm;
    }
    const size_t drive = DriveOf(mode);
    // `record` is what gets programmed and can be loaded again later, `running` is what the
    // protocol shows; a manual curve goes into both.
    FanCurveRecord& record = defaults[*fan][drive];
    FanCurveRecord& running = live.fans[*fan];
    if (profile != FanProfile::FullSpeed)
        settings.controlMode = mode == FanHeaderMode::Dc ? FanControlMode::Dc : FanControlMode::Pwm;
    running.profile = profile;
    const bool dcChassis = *fan != kCpuFan && mode == FanHeaderMode::Dc;
    if (profile == FanProfile::Manual) {
        if (dcChassis) {
            settings.allowStop = fanOff;
            running.fanOff = fanOff;
        }
        record.manual = curve;
        running.manual = curve;
        settings.profile = FanProfile::Manual;
        StoreManualCurve(settings, running, curve, drive);
    } else if (profile == FanProfile::FullSpeed) {
        // The stored profile is left alone, so the earlier one is still there beside Disabled.
        settings.controlMode = FanControlMode::Disabled;
    } else {
        settings.profile = profile;
    }
    WriteWorkingVariable(*variable);
    if (auto* controller = LocateProtocol<FanControllerProtocol>())
        ProgramFan(*controller, *fan, record, profile, dcChassis && fanOff);
}

}  // namespace ovani
