// The texts of the board's forms that are known only at run time. Each keeps its "N/A" while its source is missing.
#pragma once

#include "board/forms/board_forms.h"
#include "board/forms/builder/formset_builder.h"
#include "include/protocols/sensor.h"

namespace ovani::board {

enum class SensorUnit : uint8_t { Celsius, Rpm, Volts };

struct SensorRow {
    Caption caption;
    StringId reading;
    SensorId sensor;
    SensorUnit unit;
};

/// The rows of the monitor page. The callback id of each is its position behind `CallbackId::FirstSensor`.
std::span<const SensorRow> SensorRows();

/// Does nothing for the id of another question.
void ShowSensor(const FormDriver& forms, CallbackId id);
void ShowInformation(const FormDriver& forms);
void ShowVariableStoreUsage(const FormDriver& forms);

}  // namespace ovani::board
