// The boot graphics resource table: the logo as the operating system may show it again, with a status that says
// whether it is still on the screen.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace ovani {

#pragma pack(push, 1)
struct BootGraphicsTable {
    char signature[4];
    uint32_t length;
    uint8_t revision;
    uint8_t checksum;
    char oemId[6];
    char oemTableId[8];
    uint32_t oemRevision;
    char creatorId[4];
    uint32_t creatorRevision;
    uint16_t version;
    uint8_t status;
    uint8_t imageType;  // 0: a bitmap
    uint64_t imageAddress;
    uint32_t imageOffsetX;
    uint32_t imageOffsetY;
};
#pragma pack(pop)
static_assert(sizeof(BootGraphicsTable) == 56 && offsetof(BootGraphicsTable, status) == 38 &&
              offsetof(BootGraphicsTable, imageAddress) == 40);

/// Takes the BMP, which must stay in boot-services memory for the operating system. A table installed before is
/// removed with its picture.
void InstallBootGraphicsTable(uint8_t* bmp, uint32_t x, uint32_t y);
/// Something has drawn over the logo.
void MarkBgrtNotDisplayed();
void RemoveBootGraphicsTable();
/// The installed table, null when there is none.
const BootGraphicsTable* InstalledBootGraphicsTable();
size_t* BootGraphicsTableKey();

/// Boot flow 0xB: the picture of the platform's logo protocol.
Status ShowOemBootLogo();

}  // namespace ovani
