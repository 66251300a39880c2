// The board's image-package protocol. A package is the raw section of the firmware file that has the package's GUID:
// a header, a directory, then the encoded images. tools/make_artwork.py writes it.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

struct ImagePackageHeader {
    static constexpr uint32_t kSignature = 0x474D494F;  // "OIMG"

    uint32_t signature;
    uint32_t count;
};
static_assert(sizeof(ImagePackageHeader) == 8);

struct ImagePackageEntry {
    uint32_t id;
    uint32_t offset;  // from the start of the package
    uint32_t size;
};
static_assert(sizeof(ImagePackageEntry) == 12);

/// A package that is asked for an image before it was loaded is loaded then.
Status InstallImagePackages();

}  // namespace ovani::board
