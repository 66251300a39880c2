// The engine's standard questions and warnings, and the modal text box that shows them. The graphical setup shows the
// same descriptors in a box of its own.
#pragma once

#include "include/box_type.h"
#include "include/message_descriptor.h"
#include "strings/messages.h"

namespace ovani {

namespace msg {
using M = MessageDescriptor;
inline constexpr M kLoadPreviousValues{.title = str::kLoadPreviousValues, .text = str::kAskLoadPreviousValues};
inline constexpr M kLoadFailSafeDefaults{.title = str::kLoadFailSafeDefaults, .text = str::kAskLoadFailSafeDefaults};
inline constexpr M kLoadOptimizedDefaults{.title = str::kLoadOptimizedDefaults, .text = str::kAskLoadOptimizedDefaults};
inline constexpr M kSaveValues{.title = str::kSaveSetupValues, .text = str::kAskSave};
inline constexpr M kSaveAndExit{.title = str::kSaveAndExitSetup, .text = str::kAskSaveAndExit};
inline constexpr M kExitWithoutSaving{.title = str::kExitWithoutSaving, .text = str::kAskQuitWithoutSaving};
inline constexpr M kSaveAndReset{.title = str::kSaveAndReset, .text = str::kAskSaveAndReset};
inline constexpr M kResetWithoutSaving{.title = str::kResetWithoutSaving, .text = str::kAskResetWithoutSaving};
inline constexpr M kGeneralHelp{.title = str::kGeneralHelp, .text = str::kGeneralHelpKeys};
inline constexpr M kSaveUserDefaults{.title = str::kSaveUserDefaults, .text = str::kAskSave};
inline constexpr M kRestoreUserDefaults{.title = str::kRestoreUserDefaults, .text = str::kAskRestoreUserDefaults};
inline constexpr M kInvalidPassword{.title = str::kError, .text = str::kInvalidPassword};
inline constexpr M kClearOldPassword{.title = str::kWarning, .text = str::kAskClearOldPassword};
inline constexpr M kClearOldPasswords{.title = str::kWarning, .text = str::kAskClearOldPasswords};
inline constexpr M kShellBlocked{.title = str::kWarning, .text = str::kShellBlockedBySecureBoot};
inline constexpr M kInvalidInputRange{.title = str::kError, .text = str::kInvalidInputRange};
inline constexpr M kReservedBootOption{.title = str::kWarning, .text = str::kReservedBootOption};
inline constexpr M kReservedBootOptionName{.title = str::kWarning, .text = str::kReservedBootOptionName};
inline constexpr M kBootOptionIncomplete{.title = str::kWarning, .text = str::kBootOptionIncomplete};
inline constexpr M kDriverOptionIncomplete{.title = str::kWarning, .text = str::kDriverOptionIncomplete};
}  // namespace msg

/// Waits for the user, and returns the index of the chosen button.
uint8_t ShowMessageBox(const MessageDescriptor& message, BoxType type);

inline bool AskYesNo(const MessageDescriptor& question) {
    return ShowMessageBox(question, BoxType::YesNo) == kFirstButton;
}

}  // namespace ovani
