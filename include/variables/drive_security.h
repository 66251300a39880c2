// `IDESecDev`: how many drives have the security feature, and the state of the one that setup shows.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

struct DriveSecurityStatus {
    static constexpr char16_t kName[] = u"IDESecDev";
    static constexpr Guid kGuid = MakeGuid("3DD0DE67-02D7-4129-914A-9F377CC34B0D");
    static constexpr uint32_t kAttributes = efi::kVariableBootServiceAccess;
    static constexpr size_t kMaxPasswordLength = 32;

    uint16_t driveCount;
    uint16_t supported;
    uint16_t enabled;
    uint16_t locked;
    uint16_t frozen;
    uint16_t userPasswordSet;
    uint16_t masterPasswordSet;
    uint16_t masterPasswordUsable;   // locked, unlocked with the master password, or without a user password
    uint16_t masterPasswordOffered;  // masterPasswordSet, when the board offers master passwords
    char16_t userPassword[kMaxPasswordLength];
    char16_t masterPassword[kMaxPasswordLength];
};
static_assert(sizeof(DriveSecurityStatus) == 146 && offsetof(DriveSecurityStatus, userPassword) == 18);

}  // namespace ovani
