// The user's copy of a downloaded image: a file in the root of every USB drive that hangs directly off a root PCI
// controller.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani::net {

/// The name before an archive is unpacked.
inline constexpr std::u16string_view kDownloadFileName = u"Download.zip";

/// Replaces a file of that name once the new one is written whole; after a failure the old one stands, with nothing
/// left beside it, and a file that cannot be replaced (a read-only one) fails the copy. Returns the status of the last
/// drive tried, NotFound without any drive.
Status CopyToUsbDrives(std::u16string_view fileName, ByteSpan contents);

}  // namespace ovani::net
