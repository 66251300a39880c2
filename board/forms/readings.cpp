/*
 * Fills in the form strings whose text is known at run time: sensor readings, processor and memory
 * facts, and the use of the variable store. Each function asks a protocol or firmware service for
 * its numbers, formats them and replaces the string that a form row already refers to. When a
 * source can't be found or its call fails, the strings that depend on it are left alone. The
 * sensor table ties a form row to its sensor, and the row's position is what a callback id is
 * translated into.
 */
#include "board/forms/readings.h"

#include "board/strings/common.h"
#include "board/strings/main.h"
#include "board/strings/monitor.h"
#include "board/strings/tools.h"
#include "include/protocols/platform_data.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"

namespace ovani::board {
namespace {

// Append new rows at the end: the position is both the callback index and the place of the stored
// choice on the monitor page.
constexpr SensorRow kSensorRows[] = {
    {{str::kCpuTemperature, str::kCpuTemperatureHelp},
     str::kCpuTemperatureValue,
     SensorId::ProcessorTemperature,
     SensorUnit::Celsius},
    {{str::kBoardTemperature, str::kBoardTemperatureHelp},
     str::kBoardTemperatureValue,
     SensorId::MotherboardTemperature,
     SensorUnit::Celsius},
    {{str::kCpuFanSpeed, str::kCpuFanSpeedHelp}, str::kCpuFanSpeedValue, SensorId::ProcessorFan, SensorUnit::Rpm},
    {{str::kFan1Speed, str::kFan1SpeedHelp}, str::kFan1SpeedValue, SensorId::ChassisFan1, SensorUnit::Rpm},
    {{str::kFan2Speed, str::kFan2SpeedHelp}, str::kFan2SpeedValue, SensorId::ChassisFan2, SensorUnit::Rpm},
    {{str::kCoreReading, str::kCoreReadingHelp}, str::kCoreReadingValue, SensorId::CoreVoltage, SensorUnit::Volts},
    {{str::kRail3V3, str::kRail3V3Help}, str::kRail3V3Value, SensorId::Rail3V3, SensorUnit::Volts},
    {{str::kRail5V, str::kRail5VHelp}, str::kRail5VValue, SensorId::Rail5V, SensorUnit::Volts},
    {{str::kRail12V, str::kRail12VHelp}, str::kRail12VValue, SensorId::Rail12V, SensorUnit::Volts},
};

/// Nothing for a fan that stands still.
std::optional<std::u16string> ReadSensor(const SensorProtocol& sensors, const SensorRow& row) {
    // Temperatures arrive in tenths of a degree, and the division drops the fraction: 457 is shown
    // as 45°C.
    if (row.unit == SensorUnit::Celsius) return Format(u"%d°C", sensors.ReadTemperature(row.sensor) / 10);
    if (row.unit == SensorUnit::Volts) {
        const int32_t millivolts = sensors.ReadMillivolts(row.sensor);
        // The sign is printed apart from the number, because -250 / 1000 is 0 and would lose it;
        // this way the text is "-0.250 V". Negating as unsigned also handles the lowest int32_t,
        // whose positive value doesn't fit in the signed type.
        const uint32_t magnitude = millivolts < 0 ? 0U - static_cast<uint32_t>(millivolts) : millivolts;
        return Format(u"%s%u.%03u V", millivolts < 0 ? u"-" : u"", magnitude / 1000, magnitude % 1000);
    }
    const int32_t rpm = sensors.ReadRpm(row.sensor);
    return rpm > 0 ? std::optional(Format(u"%d RPM", rpm)) : std::nullopt;
}

// Cuts to one decimal without rounding: 1536 bytes leave a remainder of 512, and 512 * 10 / 1024
// is 5, so the text is "1.5 KB".
std::u16string Kilobytes(uint64_t bytes) { return Format(u"%d.%d KB", bytes / 1024, bytes % 1024 * 10 / 1024); }

}  // namespace

std::span<const SensorRow> SensorRows() { return kSensorRows; }

void ShowSensor(const FormDriver& forms, CallbackId id) {
    // An id below FirstSensor wraps to a huge index, so the single comparison in the next line
    // rejects ids on both sides of the sensor range.
    const size_t index = static_cast<size_t>(id) - static_cast<size_t>(CallbackId::FirstSensor);
    const auto* sensors = index < std::size(kSensorRows) ? LocateProtocol<SensorProtocol>() : nullptr;
    if (!sensors) return;
    const auto text = ReadSensor(*sensors, kSensorRows[index]);
    // A fan without a positive speed gets the "not available" text explicitly; otherwise its last
    // speed would stay on the page.
    forms.SetString(kSensorRows[index].reading, text ? *text : forms.GetString(str::kNotAvailable));
}

void ShowInformation(const FormDriver& forms) {
    const uint32_t revision = System().header.revision;
    forms.SetString(str::kPlatformFirmwareValue, std::u16string(ViewOf(System().firmwareVendor)));
    // The major version is in the upper 16 bits and the minor version, times ten, in the lower:
    // 0x00020046 has 70 there and becomes "2.7". A last digit is dropped, so 2.3.1 reads "2.3".
    forms.SetString(str::kUefiRevisionValue, Format(u"%d.%d", revision >> 16, (revision & 0xFFFF) / 10));

    const ProcessorRecord* processor = nullptr;
    auto* names = LocateProtocol<ProcessorNameProtocol>();
    // The record is read only after the call has succeeded; until then the pointer is null.
    if (names && Succeeded(names->GetProcessor(names, 0, &processor)))
        forms.SetString(str::kProcessorValue, Widen(processor->brand));
    if (const auto* data = LocateProtocol<PlatformDataProtocol>()) {
        forms.SetString(str::kProcessorSpeedValue, Format(u"%d MHz", data->processorMegahertz));
        forms.SetString(str::kTotalMemoryValue, Format(u"%d MB", data->memoryMegabytes));
        forms.SetString(str::kMemorySpeedValue, Format(u"%d MHz", data->dramMegahertz));
    }
}

void ShowVariableStoreUsage(const FormDriver& forms) {
    uint64_t total = 0, free = 0, largest = 0;
    // The query covers non-volatile variables with boot and runtime access. On failure it returns
    // before any string is touched, so the three rows never mix old and new figures.
    if (Failed(Runtime().QueryVariableInfo(efi::kVariableNvBsRt, &total, &free, &largest))) return;
    forms.SetString(str::kStoreSizeValue, Kilobytes(total));
    forms.SetString(str::kStoreFreeValue, Kilobytes(free));
    forms.SetString(str::kLargestVariableValue, Kilobytes(largest));
}

}  // namespace ovani::board
