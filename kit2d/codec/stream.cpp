/*
 * Implements the reads that start from the beginning on top of Size, Read and Rewind, and a stream
 * over bytes in memory.
 */
#include "kit2d/codec/stream.h"

namespace ovani::kit2d {

bool Stream::StartsWith(ByteSpan signature) {
    Bytes start(signature.size());
    const bool complete = Rewind() && Read(start) == start.size();
    // The second Rewind comes first in the condition so that it also runs after a short read.
    return Rewind() && complete && SameBytes(start, signature);
}

std::optional<Bytes> Stream::ReadAll(size_t sizeLimit) {
    const uint64_t size = Size();
    // Checked before allocating, so an oversized stream costs no memory.
    if (size > sizeLimit || !Rewind()) return std::nullopt;
    Bytes bytes(size);
    if (Read(bytes) != size) return std::nullopt;
    return bytes;
}

size_t MemoryStream::Read(MutableByteSpan buffer) {
    const std::optional<ByteSpan> bytes = Slice(data_, position_, buffer.size());
    if (!bytes) return 0;
    position_ += bytes->size();
    return CopyBytes(buffer, *bytes);
}

bool MemoryStream::Rewind() {
    position_ = 0;
    return true;
}

}  // namespace ovani::kit2d
