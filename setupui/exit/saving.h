// Saving from the graphical setup. A save that is refused or fails tells the user why, and leaves setup open with its
// edits.
#pragma once

#include <span>
#include <string>

#include "platform/uefi/types.h"

namespace ovani {

/// Tells the user about a failed write. True when there was nothing to tell.
bool CheckSaved(Status status);

void SaveAndStay();

enum class AfterSave { Exit, Reset };
/// `Exit` still resets when a saved change requires it.
void SaveAndLeave(AfterSave after);

/// The Ok of the list of changes: also writes the log, and the variables that go with it.
void SaveLogAndReset(std::span<const std::u16string> changes);

}  // namespace ovani
