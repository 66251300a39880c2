// The fan model behind the fan page and the easy mode's fan chart. The board's three headers each run a profile; the
// settings live in the engine's working copy of `LumFan`, the factory curves in `LumFanConfig`, and every header's
// curves are gathered into a record that the board's other firmware can read through `FanCurveTableProtocol`. A
// profile is programmed into the fan controller at once, so that the user hears the change.
#pragma once

#include <span>

#include "include/protocols/fan_curve_table.h"

namespace ovani {

/// Fan n from 0 is known by the item kFirstFanItem + n.
inline constexpr uint32_t FanItemOf(size_t fan) { return kFirstFanItem + static_cast<uint32_t>(fan); }

/// The temperature up to which a manual curve may reach, where the fan runs at full speed.
inline constexpr int kManualTopTemperature = 75;

/// Percent to duty and back, rounded as the controller's tools round them.
int DutyFromPercent(int percent);
int PercentFromDuty(int duty);

/// The controller's slope between two points, in eighths of a duty step per degree: 0 to 0x7F, the steepest also for
/// two equal temperatures and for a falling line.
uint8_t FanSlope(int rise, int run);

/// The first point at `base`, each later one at least 5 degrees above the one before it, and none above the top.
void NormalizeManualCurve(std::span<int32_t, kFanCurvePoints> temperatures, int32_t base);

/// Rebuilds every record from the variables, and publishes them.
void InitFanTuning();

/// The record that each fan runs with; none before InitFanTuning or for another item.
const FanCurveRecord* LiveFanRecord(uint32_t fanItem);

/// Puts the factory record of that header mode in place of the fan's, and switches a chassis header to it.
void LoadFanDefaults(uint32_t fanItem, FanHeaderMode mode);

/// Stores a fan's profile and, for Manual, its curve (temperatures and duties of the five points), and programs it.
void ApplyFanSettings(uint32_t fanItem, FanProfile profile, const FanCurve& curve, FanHeaderMode mode, bool fanOff);

}  // namespace ovani
