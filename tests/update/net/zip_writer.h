// Archives as the update server publishes them, for tests: one local header per entry, deflated.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"

namespace ovani::test {

struct ZipFile {
    std::string_view name;
    ByteSpan contents;
    /// Stored rather than deflated.
    bool stored = false;
};

Bytes MakeZip(std::initializer_list<ZipFile> files);

/// Offsets of the first local header's fields, for tests that damage them.
inline constexpr size_t kZipCrcOffset = 14;
inline constexpr size_t kZipUncompressedSizeOffset = 22;
inline constexpr size_t kZipHeaderSize = 30;

}  // namespace ovani::test
