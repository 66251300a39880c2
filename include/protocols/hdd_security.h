// The platform's security commands of one ATA drive, and the announcement that such drives are there.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

enum HddSecurityStatusBits : uint16_t {
    kHddSecuritySupported = 0x01,
    kHddSecurityEnabled = 0x02,
    kHddSecurityLocked = 0x04,
    kHddSecurityFrozen = 0x08,
    kHddSecurityCountExpired = 0x10,
};

enum HddPasswordFlagBits : uint32_t {
    kHddMasterPasswordSet = 0x10000,  // a master password other than the factory one can be used
    kHddUserPasswordSet = 0x20000,
};

enum class HddPasswordControl : uint16_t { User = 0, Master = 1 };

/// A password travels as at most 32 ASCII characters, zero-filled.
inline constexpr size_t kHddPasswordBytes = 33;

enum class HddBusType : uint32_t { Ide = 1, Ahci = 2 };

struct HddSecurityProtocol {
    static constexpr Guid kGuid = MakeGuid("F4F63529-281E-4040-A313-C1D6766384BE");
    /// Installed on each drive's handle once its security can be asked for.
    static constexpr Guid kAnnouncementGuid = MakeGuid("AD77AE29-4C20-4FDD-8504-8176619B676A");

    Status (*ReturnSecurityStatus)(HddSecurityProtocol* self, uint16_t* status);
    Status (*SecuritySetPassword)(HddSecurityProtocol* self, HddPasswordControl control, const uint8_t* password,
                                  uint16_t revision);
    Status (*SecurityUnlockPassword)(HddSecurityProtocol* self, HddPasswordControl control, const uint8_t* password);
    Status (*SecurityDisablePassword)(HddSecurityProtocol* self, HddPasswordControl control, const uint8_t* password);
    Status (*SecurityFreezeLock)(HddSecurityProtocol* self);
    /// The drive's model text, 40 ASCII characters padded with blanks.
    Status (*ReturnModelName)(HddSecurityProtocol* self, char* model);
    Status (*ReturnPasswordFlags)(HddSecurityProtocol* self, uint32_t* flags);
    HddBusType busType;
    uint32_t reserved;
    /// Filled by the setup with the addresses of its drive count and drive list.
    const void* driveCount;
    const void* driveRecords;
};
static_assert(offsetof(HddSecurityProtocol, SecurityFreezeLock) == 0x20 &&
              offsetof(HddSecurityProtocol, ReturnPasswordFlags) == 0x30);

}  // namespace ovani
