/*
 * Turns sensor readings, platform data and stored settings into the texts of the dashboard, and
 * keeps the tuning preset in step with the overclocking switches it controls. A dashboard item is
 * mapped to a numeric platform value, read from whichever protocol supplies it, and then formatted
 * with a warning where a limit is passed. Preset handling compares the current switches with a
 * shared snapshot, so code that changes them on purpose has to renew the snapshot as well.
 */
#include "setupui/board/board_info.h"

#include <algorithm>
#include <array>

#include "include/firmware_identity.h"
#include "include/protocols/memory_modules.h"
#include "include/protocols/platform_data.h"
#include "include/protocols/rail_voltage.h"
#include "include/protocols/sensor.h"
#include "include/variables/fan.h"
#include "include/variables/overclock.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "setupui/board/fan_tuning.h"
#include "setupui/board/readout_text.h"
#include "setupui/board/storage_lines.h"
#include "setupui/board/working_variable.h"

namespace ovani {
namespace {

constexpr std::array<SensorId, 6> kFanSensors = {SensorId::ProcessorFan, SensorId::ChassisFan1, SensorId::ChassisFan2};

// A missing protocol gives 0, like an absent reading. The default case stands for the memory size,
// so the caller must pass only the items this source knows.
int64_t PlatformDataValue(PlatformItem item) {
    const auto* data = LocateProtocol<PlatformDataProtocol>();
    if (!data) return 0;
    switch (item) {
        case PlatformItem::ProcessorMegahertz:
            return data->processorMegahertz;
        case PlatformItem::BaseClockTenths:
            return data->baseClockTenths;
        case PlatformItem::RatioThousandths:
            return data->ratioThousandths;
        case PlatformItem::DramMegahertz:
            return data->dramMegahertz;
        default:
            return data->memoryMegabytes;
    }
}

int64_t SensorValue(PlatformItem item) {
    const auto* sensors = LocateProtocol<SensorProtocol>();
    if (!sensors) return 0;
    switch (item) {
        case PlatformItem::CoreMillivolts:
            return sensors->ReadMillivolts(SensorId::CoreVoltage);
        case PlatformItem::ProcessorCelsius:
            // The sensor reports tenths of a degree, and the division drops the fraction: 853
            // becomes 85.
            return sensors->ReadTemperature(SensorId::ProcessorTemperature) / 10;
        case PlatformItem::MotherboardCelsius:
            return sensors->ReadTemperature(SensorId::MotherboardTemperature) / 10;
        case PlatformItem::Rail12VMillivolts:
            return sensors->ReadMillivolts(SensorId::Rail12V);
        case PlatformItem::Rail5VMillivolts:
            return sensors->ReadMillivolts(SensorId::Rail5V);
        case PlatformItem::Rail3V3Millivolts:
            return sensors->ReadMillivolts(SensorId::Rail3V3);
        default:
            // What remains is taken for a fan and indexes the table unchecked. GetPlatformValue
            // checks the range before it calls.
            return sensors->ReadRpm(
                kFanSensors[static_cast<size_t>(item) - static_cast<size_t>(PlatformItem::FirstFan)]);
    }
}

// A missing protocol and a failed read both give 0.
int64_t DramMillivolts() {
    auto* rail = LocateProtocol<DramVoltageProtocol>();
    uint64_t millivolts = 0;
    if (!rail || Failed(rail->ReadMillivolts(&millivolts))) return 0;
    return static_cast<int64_t>(millivolts);
}

/// "36x", "36.25x": the thousandths without their trailing zeros.
std::u16string RatioText(int64_t thousandths) {
    int64_t fraction = thousandths % 1000;
    // Has to return here: the loop below would never end on a fraction of 0, which stays divisible
    // by 10.
    if (fraction == 0) return Format(u"%dx", thousandths / 1000);
    // Counts the decimals that are left, and the format pads to that width. 36250 gives a fraction
    // of 25 with two digits, "36.25x"; 36050 gives 5 with two digits, "36.05x", where the padding
    // keeps the inner zero.
    int digits = 3;
    while (fraction % 10 == 0) fraction /= 10, --digits;
    return Format(u"%d.%0*dx", thousandths / 1000, digits, fraction);
}

/// The last blank of the first 38 characters breaks a long name.
std::u16string ProcessorText() {
    constexpr size_t kWrapAt = 38;
    const ProcessorRecord* record = nullptr;
    auto* names = LocateProtocol<ProcessorNameProtocol>();
    // Without a name the text is one blank, not empty.
    if (!names || Failed(names->GetProcessor(names, 0, &record)) || !record || !record->brand) return u" ";
    std::u16string brand = Format(u"%a", record->brand);
    if (brand.size() >= kWrapAt) {
        // Searches backwards from index 38, that one included. The line break replaces the blank,
        // so the length stays the same. A name with no blank there, or only a leading one, is left
        // on one line.
        const size_t blank = brand.find_last_of(u' ', kWrapAt);
        if (blank != std::u16string::npos && blank > 0) brand[blank] = u'\n';
    }
    return brand;
}

// A speed of 0 also stands for a sensor that can't be reached, so it reads as not available and
// gives no warning.
std::u16string FanText(int64_t rpm, uint8_t lowerLimitSetting) {
    if (rpm == 0) return std::u16string(readout::kGrey) + u"N/A";
    // Setting 3 means a limit of 400 RPM: 400 warns and 401 doesn't. Setting 0 turns the warning
    // off.
    const int64_t limit = (lowerLimitSetting + 1) * 100;
    const bool warn = lowerLimitSetting != 0 && rpm <= limit;
    return readout::Warn(warn, Format(u"%d RPM", rpm));
}

// The overclocking switches that a preset fixes; none for Customized.
struct PresetSwitches {
    uint8_t powerSaving;
    uint8_t performanceBoost;
};
// Indexed by the value of TuningPreset, so the rows must keep the order of that enum.
constexpr std::array<PresetSwitches, 3> kPresetSwitches = {{{1, 0}, {0, 0}, {0, 1}}};

// Marks a snapshot that hasn't been taken yet. Only `powerSaving` is tested for it.
constexpr uint8_t kNoSnapshot = 0xFF;
// The switches as they were last accepted; a difference from them means that the user has changed
// one by hand.
PresetSwitches snapshot{kNoSnapshot, kNoSnapshot};

std::optional<PresetSwitches> CurrentSwitches() {
    const auto overclock = ReadWorkingVariable<OcSettingsVariable>();
    if (!overclock) return std::nullopt;
    return PresetSwitches{overclock->powerSaving, overclock->performanceBoost};
}

void ApplyTuningPresetSettings(TuningPreset preset) {
    const auto index = static_cast<size_t>(preset);
    // A preset without a row leaves both the switches and the snapshot as they are.
    if (index >= kPresetSwitches.size()) return;
    if (auto overclock = ReadWorkingVariable<OcSettingsVariable>()) {
        overclock->powerSaving = kPresetSwitches[index].powerSaving;
        overclock->performanceBoost = kPresetSwitches[index].performanceBoost;
        WriteWorkingVariable(*overclock);
    }
    // Without this, the next CheckTuningPresetCustomized would take the preset's own changes for
    // the user's and mark it Customized at once.
    snapshot = kPresetSwitches[index];
}

}  // namespace

// Chooses the source for each item. An unknown item, or one whose source is absent, gives 0, so
// callers can't tell that from a true zero.
int64_t GetPlatformValue(PlatformItem item) {
    switch (item) {
        case PlatformItem::ProcessorMegahertz:
        case PlatformItem::BaseClockTenths:
        case PlatformItem::RatioThousandths:
        case PlatformItem::DramMegahertz:
        case PlatformItem::MemoryMegabytes:
            return PlatformDataValue(item);
        case PlatformItem::DramMillivolts:
            return DramMillivolts();
        case PlatformItem::CoreMillivolts:
        case PlatformItem::ProcessorCelsius:
        case PlatformItem::MotherboardCelsius:
        case PlatformItem::Rail12VMillivolts:
        case PlatformItem::Rail5VMillivolts:
        case PlatformItem::Rail3V3Millivolts:
            return SensorValue(item);
        default:
            break;
    }
    // The subtraction is unsigned, so an item below the first fan wraps to a huge number and fails
    // the same test as one beyond the last.
    const auto fan = static_cast<uint32_t>(item) - static_cast<uint32_t>(PlatformItem::FirstFan);
    return fan < kFanSensors.size() ? SensorValue(item) : 0;
}

std::optional<DashboardText> GetDashboardText(DashboardItem item) {
    const auto setup = ReadWorkingVariable<SetupVariable>();
    const auto fans = ReadWorkingVariable<LumFan>();
    // Both variables must be readable for any item to get a text, even one that uses neither.
    if (!setup || !fans) return std::nullopt;
    const auto value = [](PlatformItem platform) { return GetPlatformValue(platform); };
    DashboardText result;
    switch (item) {
        case DashboardItem::Model: {
            const FirmwareIdentity firmware = RunningFirmware();
            result.text =
                Format(u"%a    BIOS Ver. %a%a", firmware.Model(), FieldText(firmware.major), FieldText(firmware.minor));
            break;
        }
        case DashboardItem::Processor:
            result.text = ProcessorText();
            break;
        case DashboardItem::ProcessorSpeed:
            result.text = Format(u"%d MHz", value(PlatformItem::ProcessorMegahertz));
            break;
        case DashboardItem::BaseClock: {
            const int64_t tenths = value(PlatformItem::BaseClockTenths);
            // 1003 tenths read "100.3 MHz".
            result.text = Format(u"%d.%d MHz", tenths / 10, tenths % 10);
            break;
        }
        case DashboardItem::Ratio:
            result.text = RatioText(value(PlatformItem::RatioThousandths));
            break;
        case DashboardItem::CoreVoltage: {
            const int64_t millivolts = value(PlatformItem::CoreMillivolts);
            // The limit itself is still accepted: 1630 mV is plain and 1631 warns. The
            // temperatures below differ, as they warn from the limit on.
            result.text = readout::Warn(millivolts > 1630, readout::Volts(millivolts));
            break;
        }
        case DashboardItem::ProcessorTemperature: {
            const int64_t celsius = value(PlatformItem::ProcessorCelsius);
            result.text = readout::Warn(celsius >= 85, Format(u"%d°C", celsius));
            break;
        }
        case DashboardItem::MotherboardTemperature: {
            const int64_t celsius = value(PlatformItem::MotherboardCelsius);
            result.text = readout::Warn(celsius >= 60, Format(u"%d°C", celsius));
            break;
        }
        case DashboardItem::MemorySummary:
            result.text =
                Format(u"%d MB (DDR4 %dMHz)", value(PlatformItem::MemoryMegabytes), value(PlatformItem::DramMegahertz));
            break;
        case DashboardItem::DramSpeed:
            result.text = Format(u"%d MHz", value(PlatformItem::DramMegahertz));
            break;
        case DashboardItem::DramVoltage: {
            const int64_t millivolts = value(PlatformItem::DramMillivolts);
            result.text = readout::Warn(millivolts > 2000, readout::Volts(millivolts));
            break;
        }
        case DashboardItem::Unmeasured:
            result.text = readout::Volts(0);
            break;
        case DashboardItem::MemorySize:
            result.text = Format(u"%d MB", value(PlatformItem::MemoryMegabytes));
            break;
        case DashboardItem::Rail3V3:
        case DashboardItem::Rail5V:
        case DashboardItem::Rail12V: {
            struct Rail {
                PlatformItem source;
                int64_t low, high;
            };
            // The limits are 10 percent either side of the nominal voltage, for example 3300 - 330
            // = 2970, and both ends count as good. A rail that can't be read comes as 0 and so
            // warns.
            constexpr Rail kRails[] = {{PlatformItem::Rail3V3Millivolts, 2970, 3630},
                                       {PlatformItem::Rail5VMillivolts, 4500, 5500},
                                       {PlatformItem::Rail12VMillivolts, 10800, 13200}};
            // The three rail items must stay consecutive in DashboardItem and in the order of the
            // table.
            const Rail& rail = kRails[static_cast<size_t>(item) - static_cast<size_t>(DashboardItem::Rail3V3)];
            const int64_t millivolts = value(rail.source);
            result.text = readout::Warn(millivolts < rail.low || millivolts > rail.high, readout::Volts(millivolts));
            break;
        }
        case DashboardItem::FirstFan:
        case DashboardItem::LastFan:
        case DashboardItem::SecondFan:
        case DashboardItem::ThirdFan: {
            const auto index = static_cast<size_t>(item) - static_cast<size_t>(DashboardItem::FirstFan);
            // The sensor of item 21 is unused; it warns as the first fan does.
            const size_t limitFan = index < kFanCount ? index : 0;
            // The same offset is applied to both enums, so their fans must run in parallel. The
            // number is returned beside the text, for callers that need the speed itself.
            result.raw = value(static_cast<PlatformItem>(static_cast<uint32_t>(PlatformItem::FirstFan) + index));
            result.text = FanText(result.raw, fans->fans[limitFan].lowerLimit);
            break;
        }
        default:
            return std::nullopt;
    }
    // Cuts only: the minimum keeps `resize` from padding a short text with null characters. Colour
    // markers are part of the text and count towards the length.
    result.text.resize(std::min(result.text.size(), kReadoutLength));
    return result;
}

// A slot out of range gives an empty text. Without the protocol the label stands alone, and a slot
// whose record can't be read gets "N/A" after it.
std::u16string FormatDimmInfo(size_t slot) {
    constexpr const char16_t* kSlotLabels[kDimmSlotCount] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1", u"DIMM_B2"};
    if (slot >= kDimmSlotCount) return {};
    std::u16string text = Format(u"%s%s: %s", readout::kGrey, kSlotLabels[slot], readout::kWhite);
    auto* dimms = LocateProtocol<DimmInfoProtocol>();
    if (!dimms) return text;
    DimmRecord record{};
    if (Failed(dimms->GetDimm(static_cast<uint8_t>(slot), &record))) return text + u"N/A";
    // A part text that fills its field has no terminator.
    const std::u16string_view part(record.part, std::find(std::begin(record.part), std::end(record.part), u'\0'));
    text += Format(u"%s %dMB %dMHz", part, record.megabytes, record.megahertz);
    // Applied after the label, its markers and the module data are joined, so a long part name can
    // push the size and speed off the end.
    text.resize(std::min(text.size(), kReadoutLength));
    return text;
}

// A stored value beyond the last preset is read as the last one, so the result can be used as an
// index below kTuningPresetCount.
std::optional<TuningPreset> GetTuningPreset() {
    const auto setup = ReadWorkingVariable<SetupVariable>();
    if (!setup) return std::nullopt;
    return static_cast<TuningPreset>(
        std::min<size_t>(static_cast<size_t>(setup->tuningPreset), kTuningPresetCount - 1));
}

void SetTuningPreset(TuningPreset preset) {
    auto setup = ReadWorkingVariable<SetupVariable>();
    // Choosing the current preset again writes nothing and asks for no reset.
    if (!setup || setup->tuningPreset == preset) return;
    setup->tuningPreset = preset;
    WriteWorkingVariable(*setup);
    // Runs after the preset is stored and renews the snapshot along with the switches, so the two
    // agree at the next check.
    ApplyTuningPresetSettings(preset);
    Changes().resetRequired = true;
}

// The first call with no snapshot only takes one, as there is nothing to compare with. Later, a
// preset that set 0 and 0 becomes Customized once the boost reads 1, even though 0 and 1 is the
// pair of another preset. The snapshot isn't moved here, and setting the switch back doesn't
// restore the former preset.
void CheckTuningPresetCustomized() {
    const auto current = CurrentSwitches();
    if (!current) return;
    if (snapshot.powerSaving == kNoSnapshot) {
        snapshot = *current;
        return;
    }
    if (current->powerSaving == snapshot.powerSaving && current->performanceBoost == snapshot.performanceBoost) return;
    if (auto setup = ReadWorkingVariable<SetupVariable>()) {
        setup->tuningPreset = TuningPreset::Customized;
        WriteWorkingVariable(*setup);
    }
}

// Accepts the present switches as the new basis for comparison, without touching the stored
// preset. If they can't be read, the old snapshot stays.
void SnapshotTuningPreset() {
    if (const auto current = CurrentSwitches()) snapshot = *current;
}

void InitBoardInformation() {
    InitFanTuning();
    BuildStorageLines();
}

}  // namespace ovani
