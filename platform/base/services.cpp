#include "platform/base/services.h"

#include <span>

namespace ovani {
namespace {

efi::Handle imageHandle;
efi::SystemTable* systemTable;

}  // namespace

void InitializeServices(efi::Handle image, efi::SystemTable* table) {
    imageHandle = image;
    systemTable = table;
}

efi::Handle ImageHandle() { return imageHandle; }
efi::SystemTable& System() { return *systemTable; }
efi::BootServices& Boot() { return *systemTable->bootServices; }
efi::RuntimeServices& Runtime() { return *systemTable->runtimeServices; }

bool HasServices() { return systemTable != nullptr; }

void* FindConfigurationTable(const Guid& guid) {
    for (const auto& entry : std::span(System().configurationTable, System().numberOfTableEntries)) {
        if (entry.vendorGuid == guid) return entry.vendorTable;
    }
    return nullptr;
}

void UpdateTableChecksum(efi::TableHeader& table) {
    uint32_t checksum = 0;
    table.crc32 = 0;
    Boot().CalculateCrc32(&table, table.headerSize, &checksum);
    table.crc32 = checksum;
}

}  // namespace ovani
