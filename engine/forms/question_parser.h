// Reads what a question and its scope say about its flags, its refreshing and its defaults.
#pragma once

#include "engine/forms/parse_context.h"
#include "engine/forms/records.h"

namespace ovani {

/// The control comes with its handle, opcode and condition.
void BindQuestion(ControlRecord& control, const ParseContext& context);

/// Checkbox, or BoardCheckbox when the scope holds the board's extension.
ControlType CheckboxType(IfrOpcode checkbox);

}  // namespace ovani
