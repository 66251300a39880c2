// For drivers that ask whether the user asked for setup during POST, and that freeze the drives' security.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct SetupStatusProtocol {
    static constexpr Guid kGuid = MakeGuid("42544F90-B0C2-42F2-884D-2769AE6599C5");

    /// NotReady while neither is asked for.
    Status (*GetSetupRequest)(uint8_t* setupRequested, uint32_t* bootFlow);
    Status (*CloseHotKeyPollTimer)();
    void (*FreezeSecurityDrives)();
};

}  // namespace ovani
