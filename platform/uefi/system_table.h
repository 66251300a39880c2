// The UEFI system table, which every image receives at its entry point.
#pragma once

#include "platform/uefi/boot_services.h"
#include "platform/uefi/runtime_services.h"

namespace efi {

struct SimpleTextInputProtocol;
struct SimpleTextOutputProtocol;

struct ConfigurationTable {
    Guid vendorGuid;
    void* vendorTable;
};

struct SystemTable {
    TableHeader header;
    const char16_t* firmwareVendor;
    uint32_t firmwareRevision;
    Handle consoleInHandle;
    SimpleTextInputProtocol* conIn;
    Handle consoleOutHandle;
    SimpleTextOutputProtocol* conOut;
    Handle standardErrorHandle;
    SimpleTextOutputProtocol* stdErr;
    RuntimeServices* runtimeServices;
    BootServices* bootServices;
    size_t numberOfTableEntries;
    ConfigurationTable* configurationTable;
};
static_assert(sizeof(SystemTable) == 120);

}  // namespace efi
