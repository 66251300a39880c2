// Gives the one-of questions of the boot and language pages their options, which no form can know in advance. Each
// function changes a copy of the form's control.
#pragma once

#include "engine/forms/records.h"

namespace ovani {

/// The entry at index `chosen` is flagged as the default. The last option is "Disabled".
void BuildBootOptionChoices(ControlRecord& control, size_t chosen);
void BuildDriverOptionChoices(ControlRecord& control, size_t chosen);

/// Over the devices of the `CurrentLegacyGroup`. Also moves the control's offset into that group's entries.
void BuildLegacyDeviceChoices(ControlRecord& control, size_t chosen);

void BuildLanguageChoices(ControlRecord& control);

/// A string of that package with the name of the option at this index of its list.
StringId BootOptionNameToken(efi::HiiHandle package, size_t index);
StringId DriverOptionNameToken(efi::HiiHandle package, size_t index);

}  // namespace ovani
