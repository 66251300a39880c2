#include "post/screen/boot_graphics_table.h"

#include <cstring>

#include "gui/image/bmp.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/uefi/acpi_table.h"
#include "post/screen/logo.h"

namespace ovani {
namespace {

constexpr Guid kOemLogoGuid = MakeGuid("8FE545E5-DCA9-4D52-BFCD-8F13E717015F");

// The platform's logo protocol of boot flow 0xB.
struct OemLogoProtocol {
    Status (*Done)(OemLogoProtocol* self);
    Status (*GetLogo)(OemLogoProtocol* self, uint64_t* x, uint64_t* y, uint8_t** image);
};

BootGraphicsTable* installed = nullptr;
size_t tableKey = 0;

void CopyName(char* to, size_t capacity, const char* from) {
    for (size_t i = 0; i < capacity && from[i] != '\0'; ++i) to[i] = from[i];
}

void UpdateChecksum(BootGraphicsTable& table) {
    table.checksum = 0;
    uint8_t sum = 0;
    for (const uint8_t byte : BytesOf(table)) sum = static_cast<uint8_t>(sum + byte);
    table.checksum = static_cast<uint8_t>(-sum);
}

}  // namespace

void InstallBootGraphicsTable(uint8_t* bmp, uint32_t x, uint32_t y) {
    auto* acpi = LocateProtocol<efi::AcpiTableProtocol>();
    if (!acpi || !bmp) {
        FreePool(bmp);
        return;
    }
    RemoveBootGraphicsTable();
    BootGraphicsTable table{};
    std::memcpy(table.signature, "BGRT", 4);
    table.length = sizeof(table);
    table.revision = 1;
    CopyName(table.oemId, sizeof(table.oemId), "TARNEL");
    CopyName(table.oemTableId, sizeof(table.oemTableId), "TARNEL");
    table.oemRevision = 1;
    std::memcpy(table.creatorId, "QNTH", 4);
    table.creatorRevision = 1;
    table.version = 1;
    table.status = 0;
    table.imageAddress = reinterpret_cast<uintptr_t>(bmp);
    table.imageOffsetX = x;
    table.imageOffsetY = y;
    UpdateChecksum(table);

    auto* record = static_cast<BootGraphicsTable*>(CopyToPool(BytesOf(table)));
    size_t key = 0;
    if (!record || Failed(acpi->InstallAcpiTable(acpi, record, sizeof(*record), &key))) {
        FreePool(record);
        FreePool(bmp);
        return;
    }
    installed = record;
    tableKey = key;
}

void MarkBgrtNotDisplayed() {
    if (!installed) return;
    installed->status = 0;
    UpdateChecksum(*installed);
    auto* acpi = LocateProtocol<efi::AcpiTableProtocol>();
    if (!acpi || Failed(acpi->UninstallAcpiTable(acpi, tableKey))) return;
    tableKey = 0;
    acpi->InstallAcpiTable(acpi, installed, sizeof(*installed), &tableKey);
}

void RemoveBootGraphicsTable() {
    if (!installed) return;
    auto* acpi = LocateProtocol<efi::AcpiTableProtocol>();
    if (!acpi || Failed(acpi->UninstallAcpiTable(acpi, tableKey))) return;
    FreePool(reinterpret_cast<void*>(static_cast<uintptr_t>(installed->imageAddress)));
    FreePool(installed);
    installed = nullptr;
    tableKey = 0;
}

const BootGraphicsTable* InstalledBootGraphicsTable() { return installed; }
size_t* BootGraphicsTableKey() { return &tableKey; }

Status ShowOemBootLogo() {
    auto* logo = static_cast<OemLogoProtocol*>(LocateProtocol(kOemLogoGuid));
    if (!logo) return Status::NotFound;
    uint64_t x = 0;
    uint64_t y = 0;
    uint8_t* image = nullptr;
    if (const Status status = logo->GetLogo(logo, &x, &y, &image); Failed(status)) {
        return status;
    }
    if (image && image[0] == 'B' && image[1] == 'M') {
        // The size stands in the BMP's own header.
        uint32_t size = 0;
        std::memcpy(&size, image + 2, sizeof(size));
        PixelBlock block;
        if (Succeeded(ConvertBmpToPixels({image, size}, block))) {
            static_cast<void>(PlaceBitmap(block.Pixels(), static_cast<uint32_t>(Placement::AtOffsets), block.Width(),
                                          block.Height(), static_cast<int64_t>(x), static_cast<int64_t>(y),
                                          block.Width()));
        }
    }
    return logo->Done(logo);
}

}  // namespace ovani
