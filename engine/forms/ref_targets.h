// Where a REF leads when the answer lies outside its own form set, or in its value.
#pragma once

#include <optional>
#include <string>

#include "engine/forms/tables.h"

namespace ovani {

void ResolveRefTarget(EngineTables& tables, ControlRecord& control);
void ResolveRefTargets(EngineTables& tables);

/// The full text form of the device path of the driver that registered a package list, if it has one.
std::optional<std::u16string> DriverDevicePathText(efi::HiiHandle handle);

}  // namespace ovani
