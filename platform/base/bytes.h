// Byte buffers, and the bounded reader through which all outside bytes go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace ovani {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

template <typename T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <PlainData T>
ByteSpan BytesOf(const T& value) {
    return {reinterpret_cast<const uint8_t*>(&value), sizeof value};
}

template <PlainData T>
MutableByteSpan MutableBytesOf(T& value) {
    return {reinterpret_cast<uint8_t*>(&value), sizeof value};
}

/// The bytes of the elements of a vector, span, array or string.
template <typename Container>
ByteSpan BytesOfElements(const Container& elements) {
    return {reinterpret_cast<const uint8_t*>(elements.data()), elements.size() * sizeof *elements.data()};
}

inline ByteSpan AsBytes(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }
inline Bytes ToBytes(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

/// The `size` bytes at `offset`, if they all lie within `bytes`.
inline std::optional<ByteSpan> Slice(ByteSpan bytes, uint64_t offset, uint64_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
    return bytes.subspan(offset, size);
}

/// The `T` at `offset`, whatever its alignment, if it lies within `bytes`.
template <PlainData T>
std::optional<T> ReadAt(ByteSpan bytes, uint64_t offset = 0) {
    if (!Slice(bytes, offset, sizeof(T))) return std::nullopt;
    T value;
    std::memcpy(static_cast<void*>(&value), bytes.data() + offset, sizeof value);
    return value;
}

bool SameBytes(ByteSpan a, ByteSpan b);

/// Copies as much as both hold and returns the count. The two may overlap.
size_t CopyBytes(MutableByteSpan to, ByteSpan from);

/// Zeroes a secret in a way that the optimiser cannot drop.
void Wipe(MutableByteSpan secret);

constexpr uint64_t AlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

/// Reads past the end give zeros and empty spans and set `Overran`, so a parser checks once, after a group of reads.
class ByteReader {
public:
    explicit ByteReader(ByteSpan data) : data_(data) {}

    template <PlainData T>
    T Read() {
        return ReadAt<T>(Bytes(sizeof(T))).value_or(T{});
    }

    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    uint16_t U16BigEndian() { return __builtin_bswap16(U16()); }
    uint32_t U32BigEndian() { return __builtin_bswap32(U32()); }

    ByteSpan Bytes(size_t count) {
        if (count > Remaining()) {
            Overrun();
            return {};
        }
        position_ += count;
        return data_.subspan(position_ - count, count);
    }

    /// Takes all that is left.
    ByteSpan Rest() { return Bytes(Remaining()); }
    void Skip(size_t count) { Bytes(count); }

    void Seek(size_t position) {
        if (position > data_.size()) return Overrun();
        position_ = position;
    }

    size_t Position() const { return position_; }
    size_t Remaining() const { return data_.size() - position_; }
    bool AtEnd() const { return Remaining() == 0; }
    bool Overran() const { return overran_; }

private:
    void Overrun() {
        position_ = data_.size();
        overran_ = true;
    }

    ByteSpan data_;
    size_t position_ = 0;
    bool overran_ = false;
};

/// Builds a packet, record or file in a growing buffer.
class ByteWriter {
public:
    template <PlainData T>
    ByteWriter& Write(const T& value) {
        return Append(BytesOf(value));
    }

    ByteWriter& U8(uint8_t value) { return Write(value); }
    ByteWriter& U16(uint16_t value) { return Write(value); }
    ByteWriter& U32(uint32_t value) { return Write(value); }
    ByteWriter& U64(uint64_t value) { return Write(value); }
    ByteWriter& U16BigEndian(uint16_t value) { return U16(__builtin_bswap16(value)); }
    ByteWriter& U32BigEndian(uint32_t value) { return U32(__builtin_bswap32(value)); }
    ByteWriter& Append(ByteSpan bytes);
    ByteWriter& Fill(size_t count, uint8_t value = 0);
    /// Room for `size` bytes at once: a writer that never grows frees no partial copy of what it holds.
    ByteWriter& Reserve(size_t size) {
        data_.reserve(size);
        return *this;
    }

    /// Overwrites what was written at `offset`, typically a length that is known only now.
    template <PlainData T>
    void Patch(size_t offset, const T& value) {
        CopyBytes(MutableByteSpan(data_).subspan(offset), BytesOf(value));
    }

    size_t Size() const { return data_.size(); }
    ByteSpan View() const { return data_; }
    Bytes Take() { return std::move(data_); }

private:
    Bytes data_;
};

}  // namespace ovani
