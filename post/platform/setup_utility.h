// The setup utility protocol that the setup publishes when it starts, and the board's setup values kept current around
// it: the CSM switch against Secure Boot.
#pragma once

#include "include/protocols/setup_utility.h"

namespace ovani {

/// The graphical setup's members of the protocol. Until the graphical setup binds them, the edit box shows nothing
/// and the profile page answers NotStarted.
struct SetupUtilityGraphics {
    uint64_t (*editBoxState)() = nullptr;
    void (*showEditBox)(efi::HiiHandle strings, StringId title, StringId prompt, char16_t* buffer,
                        uint64_t size) = nullptr;
    Status (*launchUserProfile)(ProfileService service) = nullptr;
};
void BindSetupUtilityGraphics(const SetupUtilityGraphics& graphics);

/// The table as installed; also for callers inside this driver.
SetupUtilityProtocol& SetupUtility();

/// Hook 0xFFFF0026.
Status InstallSetupUtilityProtocol();
/// Hook 0xFFFF0003: the platform's own call at setup entry.
void CallPlatformSetupEntryHook();
/// Hook 0xFFFF0026: keeps the CSM switch consistent with Secure Boot at the first save.
void ApplyCsmPolicy();

}  // namespace ovani
