// The two dialogs that list changes: those that are about to be saved, and those that were saved last.
#pragma once

namespace ovani {

/// Ok saves, logs the list and resets the system.
void ShowSaveAndResetDialog();

void ShowLastModified();

}  // namespace ovani
