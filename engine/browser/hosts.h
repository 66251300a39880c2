// What the form browser needs of the layers above the engine. The driver binds both at start-up.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// The graphical setup.
class SetupHost {
public:
    virtual bool IsRunning() const = 0;
    virtual Status RunGraphicalSetup() = 0;
    /// The setup entry's announcements and password check, once a boot; the boot menu needs them too.
    virtual void PrepareSetupEntry() = 0;

    // What a driver may request from a callback. The first three only open their confirmation.
    virtual void ConfirmResetWithoutSaving() = 0;
    virtual void ConfirmSaveAndExit() = 0;
    virtual void ConfirmExitWithoutSaving() = 0;
    virtual void LeaveCurrentForm() = 0;
    /// A driver's callback drew on the console or the display, which the setup shares: a message box of its own, say.
    virtual void ShowAgainAfterDriver() = 0;

protected:
    ~SetupHost() = default;
};

/// The POST flow, which `SendForm` interrupts.
class PostHost {
public:
    /// Starts the POST display unless it already runs.
    virtual void EnsureSignOn() = 0;
    virtual void UpdateVersionStrings() = 0;
    virtual void StopHotKeyTimer() = 0;
    virtual bool& EnterSetupRequest() = 0;

protected:
    ~PostHost() = default;
};

struct BrowserHosts {
    SetupHost* setup = nullptr;
    PostHost* post = nullptr;
};

inline BrowserHosts& Hosts() {
    static BrowserHosts hosts;
    return hosts;
}

}  // namespace ovani
