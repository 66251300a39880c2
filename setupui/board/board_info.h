// The live facts about the board that the easy mode and the hardware monitor show: clocks, temperatures, voltages,
// fan speeds, memory and the modules in the slots. None of this comes from the engine; it comes from the board's own
// protocols, each looked up at every use, and from its variables. Texts carry the toolkit's colour sequences: a value
// outside its safe range has the warning colour in front of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "include/variables/setup.h"

namespace ovani {

/// What `GetPlatformValue` is asked for. The fans are PlatformItem::FirstFan + 0 to 2.
enum class PlatformItem : uint32_t {
    ProcessorMegahertz = 0,
    BaseClockTenths = 1,
    RatioThousandths = 2,
    CoreMillivolts = 3,
    ProcessorCelsius = 4,
    MotherboardCelsius = 5,
    DramMegahertz = 7,
    DramMillivolts = 8,
    MemoryMegabytes = 10,
    Rail12VMillivolts = 11,
    Rail5VMillivolts = 12,
    Rail3V3Millivolts = 13,
    FirstFan = 14,  // to 19, of which the last three have no sensor
};

/// What `GetDashboardText` is asked for.
enum class DashboardItem : uint32_t {
    Model = 0,
    Processor = 1,
    ProcessorSpeed = 2,
    BaseClock = 3,
    Ratio = 4,
    CoreVoltage = 5,
    ProcessorTemperature = 6,
    MotherboardTemperature = 7,
    MemorySummary = 8,
    DramSpeed = 9,
    DramVoltage = 10,
    Unmeasured = 11,
    MemorySize = 12,
    Rail3V3 = 13,
    Rail5V = 14,
    Rail12V = 15,
    FirstFan = 16,
    SecondFan = 17,
    ThirdFan = 18,
    LastFan = 21,  // a sensor that this board lacks; it warns at the first fan's limit
};

inline constexpr size_t kDimmSlotCount = 4;
inline constexpr size_t kDashboardFanCount = 3;
inline constexpr size_t kTuningPresetCount = 4;
/// Texts longer than this are cut.
inline constexpr size_t kReadoutLength = 80;

/// 0 for an item that is not measured or whose protocol is missing.
int64_t GetPlatformValue(PlatformItem item);

struct DashboardText {
    std::u16string text;
    int64_t raw = 0;  // the speed, for the fan items
};

/// None when `Setup` or `LumFan` is missing from the engine's variables, or for an item not in the list.
std::optional<DashboardText> GetDashboardText(DashboardItem item);

/// "DIMM_A1: " in grey, then the module in white, or "N/A" for an empty slot. Empty for a slot beyond the last.
std::u16string FormatDimmInfo(size_t slot);

/// `Setup` byte 451, at most the last preset; none when `Setup` is missing.
std::optional<TuningPreset> GetTuningPreset();
/// Stores a preset that differs from the one stored, writes its overclocking switches and asks for a reset.
void SetTuningPreset(TuningPreset preset);
/// When the overclocking switches no longer match the preset's, the preset becomes Customized.
void CheckTuningPresetCustomized();
/// The switches as they are now become what the preset is compared with.
void SnapshotTuningPreset();

/// When setup first fills its board information: the fans' curves and the storage lines.
void InitBoardInformation();

}  // namespace ovani
