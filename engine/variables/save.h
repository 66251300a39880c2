// The commands of the exit page: save, discard, load defaults, and keep or restore the user's own defaults.
#pragma once

#include "engine/variables/cache.h"

namespace ovani {

struct MessageDescriptor;

/// Writes every variable. `Aborted` means that a no-submit condition holds: the user was told and nothing was written.
/// Any other failure is the first of storage: the rest was written, what was not is still in the cache, and the
/// caller tells the user with `ReportSaveFailure`.
[[nodiscard]] Status SaveAllVariables();
void ReportSaveFailure(Status status);

/// The save of the text-mode setup: it asks `question` if there is one, checks the page on show, and reports failure.
[[nodiscard]] bool SaveChanges(const MessageDescriptor* question);
/// The reset itself is the caller's.
[[nodiscard]] bool SaveAndReset();

/// `Aborted` when the user was asked and declined.
Status DiscardChanges(bool ask = false);
/// Whether the user agreed.
[[nodiscard]] bool ExitWithoutSaving();

/// Copies `StandardDefaults` or `ManufacturingDefaults` into the working values. Passwords stay as they are.
void ApplyDefaults(const VariableCache& defaults, const MessageDescriptor* question = nullptr);
/// What hangs on the hook for "Load Optimized Defaults". In spite of its name, it saves nothing.
inline void RunSaveChangesHook(const VariableCache& defaults, const MessageDescriptor* question) {
    ApplyDefaults(defaults, question);
}

/// Stores a snapshot of the working values, without their passwords.
[[nodiscard]] Status SaveUserDefaults();
/// Copies the snapshot into the working values. Passwords stay as they are.
void RestoreUserDefaults();

}  // namespace ovani
