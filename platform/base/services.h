// The firmware's service tables, as the image's entry point received them.
#pragma once

#include "platform/uefi/system_table.h"

namespace ovani {

/// Comes before every other call into the base library.
void InitializeServices(efi::Handle image, efi::SystemTable* table);

/// False in a host program that uses a parser without any firmware under it.
bool HasServices();

efi::Handle ImageHandle();
efi::SystemTable& System();
efi::BootServices& Boot();
efi::RuntimeServices& Runtime();

/// The entry of the system configuration table with this GUID, or null.
void* FindConfigurationTable(const Guid& guid);

/// Recomputes a service table's checksum after one of its members was replaced.
void UpdateTableChecksum(efi::TableHeader& table);

inline void StallMilliseconds(size_t milliseconds) { Boot().Stall(milliseconds * 1000); }

}  // namespace ovani
