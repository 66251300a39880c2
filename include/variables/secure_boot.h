// The variables behind the Secure Boot page.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

inline constexpr Guid kSecureBootPageGuid = MakeGuid("7B59104A-C00D-4158-87FF-F04D6396A915");

struct SecureBootSetup {
    static constexpr char16_t kName[] = u"SecureBootSetup";
    static constexpr Guid kGuid = kSecureBootPageGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;

    uint8_t enabled;
};

enum class KeyDatabaseState : uint8_t { Absent = 0, Present = 1, Default = 2, ContainsDefault = 3, TestKey = 4 };

/// The driver's summary of the key databases.
struct SecureVarPresent {
    static constexpr char16_t kName[] = u"SecureVarPresent";
    static constexpr Guid kGuid = kSecureBootPageGuid;
    static constexpr uint32_t kAttributes = efi::kVariableBootServiceAccess;
    static constexpr size_t kDatabaseCount = 6;

    KeyDatabaseState databases[kDatabaseCount];  // dbx, dbt, dbr, db, KEK, PK
};

}  // namespace ovani
