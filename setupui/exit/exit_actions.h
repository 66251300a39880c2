// Saving, discarding, loading defaults and leaving: the exit page's entries, their function keys, and what the Ok of
// each confirmation does. Features with state of their own take part through SetupFeatures.
#pragma once

#include "include/message_descriptor.h"
#include "setupui/session/confirm_action.h"

namespace ovani {

struct SetupFeatures;

void BindExitActions(SetupFeatures& features);

/// Shows the question and returns; Ok performs the action.
void Confirm(const MessageDescriptor& question, ConfirmAction action);

void ConfirmLoadOptimizedDefaults();
/// F10: the list of changes, whose Ok saves and resets. Acts only on the Advanced-mode frame and in the easy mode.
void OnSaveKey();

}  // namespace ovani
