// The first entry of a ZIP archive, as the update server packs a firmware image: a local header, the name, and the
// deflated data. The central directory is not read. No firmware calls.
#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani::net {

struct ZipEntry {
    /// The last component of the entry's name; it ends in ".cap".
    std::u16string name;
    Bytes data;
};

/// The name in `outFileName` holds 127 characters.
inline constexpr size_t kLongestEntryName = 127;

/// CrcError when the data does not decode to the recorded size and CRC-32; Unsupported for a name that is no
/// capsule's; BadBufferSize for a header that runs past the archive or an entry larger than `largestImage`.
[[nodiscard]] Status ExtractFirstEntry(ByteSpan archive, size_t largestImage, ZipEntry& entry);

}  // namespace ovani::net
