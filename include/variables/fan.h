// The variables behind fan tuning: the user's settings, the factory curves, and what calibration found. Arrays over
// the fans are in the order CPU, CHA1, CHA2. Temperatures are degrees Celsius.
#pragma once

#include "include/variables/setup.h"

namespace ovani {

inline constexpr size_t kFanCount = 3;

/// How a header drives its fan; indexes the arrays that hold one value for each way.
inline constexpr size_t kPwmDrive = 0;
inline constexpr size_t kDcDrive = 1;
inline constexpr size_t kFanDriveCount = 2;

enum class FanControlMode : uint8_t { Disabled = 0, Automatic = 1, Dc = 2, Pwm = 3 };

/// FullSpeed is never stored: it is what FanControlMode::Disabled looks like on the fan page.
enum class FanProfile : uint8_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };

struct FanSettings {
    FanControlMode controlMode;
    FanProfile profile;
    uint8_t reserved1[2];
    uint8_t lowerLimit;  // warns at (value + 1) x 100 RPM and below; 0 never warns
    uint8_t upperTemperature;
    uint8_t upperPercent;
    uint8_t middleTemperature[kFanDriveCount];
    uint8_t middlePercent[kFanDriveCount];
    uint8_t lowerTemperature[kFanDriveCount];
    uint8_t lowerPercent[kFanDriveCount];
    uint8_t allowStop;  // a chassis fan on DC stops below the lower temperature
    uint8_t reserved2[2];
};
static_assert(sizeof(FanSettings) == 18 && offsetof(FanSettings, allowStop) == 15);

struct LumFan {
    static constexpr char16_t kName[] = u"LumFan";
    static constexpr Guid kGuid = kSetupVariableGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    FanSettings fans[kFanCount];
};
static_assert(sizeof(LumFan) == 54);

struct FactoryFanCurve {
    uint8_t temperatures[5];
    uint8_t duties[4];  // 0 to 255; the fifth point is always full speed
};

struct LumFanConfig {
    static constexpr char16_t kName[] = u"LumFanConfig";
    static constexpr Guid kGuid = kSetupVariableGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    FactoryFanCurve standard[kFanCount][kFanDriveCount];
    uint8_t turboOffsets[kFanDriveCount][5];   // taken from the standard temperatures
    uint8_t silentOffsets[kFanDriveCount][5];  // added to them
};
static_assert(sizeof(LumFanConfig) == 74 && offsetof(LumFanConfig, turboOffsets) == 54);

struct FanCalibrateData {
    static constexpr char16_t kName[] = u"FanCalibrateData";
    static constexpr Guid kGuid = MakeGuid("948343AC-A700-4FAB-91C1-AC27C16A0CC3");
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    uint8_t minimumPercent[kFanCount];
};

enum class FanCalibration : uint32_t { None = 0, Dc = 1, Pwm = 2 };

struct FanCalibrateFlag {
    static constexpr char16_t kName[] = u"FanCalibrateFlag";
    static constexpr Guid kGuid = kSetupVariableGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    FanCalibration fans[kFanCount];
};

/// What the board detected on each header: 1 is a DC fan.
struct HardwareMonitorFeatures {
    static constexpr char16_t kName[] = u"SetupHWMFeatures";
    static constexpr Guid kGuid = kSetupVariableGuid;
    static constexpr uint32_t kAttributes = efi::kVariableBootServiceAccess;

    uint8_t cpuFanIsDc;
    uint8_t reserved1;
    uint8_t chassisFanIsDc[2];
    uint8_t reserved2[3];
};
static_assert(sizeof(HardwareMonitorFeatures) == 7);

}  // namespace ovani
