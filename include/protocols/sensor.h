// The board's temperature, voltage and fan sensors.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

enum class SensorId : uint32_t {
    None = 0,
    ProcessorTemperature = 2526,
    MotherboardTemperature = 2528,
    ProcessorFan = 2530,
    ChassisFan1 = 2532,
    ChassisFan2 = 2534,
    CoreVoltage = 2536,
    Rail3V3 = 2538,
    Rail5V = 2540,
    Rail12V = 2542,
};

struct SensorProtocol {
    static constexpr Guid kGuid = MakeGuid("4F52A445-7682-45AB-CEB2-152E0C2DB4E6");

    /// In tenths of a degree Celsius.
    int32_t (*ReadTemperature)(SensorId sensor);
    int32_t (*ReadMillivolts)(SensorId sensor);
    int32_t (*ReadRpm)(SensorId sensor);
};

}  // namespace ovani
