#include "platform/base/bytes.h"

#include <algorithm>

namespace ovani {

bool SameBytes(ByteSpan a, ByteSpan b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

size_t CopyBytes(MutableByteSpan to, ByteSpan from) {
    const size_t count = std::min(to.size(), from.size());
    if (count != 0) std::memmove(to.data(), from.data(), count);
    return count;
}

void Wipe(MutableByteSpan secret) {
    for (volatile uint8_t& byte : secret) byte = 0;
}

ByteWriter& ByteWriter::Append(ByteSpan bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Fill(size_t count, uint8_t value) {
    data_.resize(data_.size() + count, value);
    return *this;
}

}  // namespace ovani
