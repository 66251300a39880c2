// ACPI Table: installs and removes tables of the ACPI description that the operating system reads.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct AcpiTableProtocol {
    static constexpr Guid kGuid = MakeGuid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");

    /// Copies the table; `key` names the copy for UninstallAcpiTable.
    Status (*InstallAcpiTable)(AcpiTableProtocol* self, const void* table, size_t size, size_t* key);
    Status (*UninstallAcpiTable)(AcpiTableProtocol* self, size_t key);
};

}  // namespace efi
