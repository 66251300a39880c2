// The curves of the three fans, as the setup publishes them for the board's other firmware and as its charts draw them.
#pragma once

#include <array>

#include "include/variables/fan.h"

namespace ovani {

inline constexpr size_t kFanCurvePoints = 5;

/// Degrees Celsius across and duty (0 to 255) up. In the copy that a chart is given, both are pixels.
struct FanCurve {
    std::array<int32_t, kFanCurvePoints> x{};
    std::array<int32_t, kFanCurvePoints> y{};

    bool operator==(const FanCurve&) const = default;
};

/// A fixed header offers the user no choice between the two.
enum class FanHeaderMode : uint32_t { Pwm = 0, Dc = 1, Fixed = 2 };

/// The number by which the sensor protocol knows the first fan; the others follow.
inline constexpr uint32_t kFirstFanItem = 14;

struct FanCurveRecord {
    uint32_t fanItem = 0;
    FanProfile profile = FanProfile::Standard;
    uint8_t reserved1[3] = {};
    FanHeaderMode headerMode = FanHeaderMode::Pwm;
    bool fanOffAvailable = false;
    bool fanOff = false;  // the fan stands still below the first manual point
    uint8_t reserved2[2] = {};
    FanCurve standard{};
    FanCurve turbo{};
    FanCurve silent{};
    FanCurve fullSpeed{};
    FanCurve manual{};  // the user's three points, between two fixed ends
    int32_t baseTemperature = 0;
    int32_t minimumDuty = 0;

    constexpr const FanCurve& CurveOf(FanProfile which) const {
        switch (which) {
            case FanProfile::Silent:
                return silent;
            case FanProfile::Turbo:
                return turbo;
            case FanProfile::Manual:
                return manual;
            case FanProfile::FullSpeed:
                return fullSpeed;
            default:
                return standard;
        }
    }
};
static_assert(sizeof(FanCurveRecord) == 224 && offsetof(FanCurveRecord, standard) == 16);

struct FanCurveTableProtocol {
    static constexpr Guid kGuid = MakeGuid("668A01C6-3A88-4C0A-9152-A1B83FB84196");

    FanCurveRecord fans[kFanCount];
};

}  // namespace ovani
