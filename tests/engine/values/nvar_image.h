// Builds images of an NVRAM store, as a platform's build would.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani::nvar {

inline constexpr uint8_t kInUse = 0x80;
inline constexpr uint8_t kExtended = 0x10;
inline constexpr uint8_t kDataOnly = 0x08;
inline constexpr uint8_t kInlineGuid = 0x04;
inline constexpr uint8_t kAscii = 0x02;
inline constexpr size_t kHeaderSize = 10;

/// With `updated`, the record links to the one right behind it.
inline Bytes Record(uint8_t flags, ByteSpan body, bool updated = false) {
    // The size covers header and body and has 16 bits, so a body may have at most 65,525 bytes.
    const auto size = static_cast<uint16_t>(kHeaderSize + body.size());
    // The link is a distance from the start of this record, so its own size leads to the next one.
    // All 24 bits set means there is no update.
    const uint32_t next = updated ? size : 0xFFFFFF;
    // Link and flags share one word, with the flags in the top byte.
    return ByteWriter().U32(0x5241564E).U16(size).U32(next | uint32_t{flags} << 24).Append(body).Take();
}

inline Bytes Named(std::u16string_view name, const Guid& guid, const Bytes& data, bool updated = false) {
    return Record(kInUse | kInlineGuid,
                  ByteWriter().Write(guid).Append(BytesOfElements(name)).U16(0).Append(data).View(), updated);
}

inline Bytes Image(const std::vector<Bytes>& records, const std::vector<Guid>& guids = {}) {
    ByteWriter image;
    for (const Bytes& record : records) image.Append(record);
    image.Fill(32, 0xFF);
    // GUIDs are stored from the end of the image backwards: index 0 is the last 16 bytes, index 1
    // the 16 before.
    for (auto guid = guids.rbegin(); guid != guids.rend(); ++guid) image.Write(*guid);
    return image.Take();
}

}  // namespace ovani::nvar
