// Where image decoders get their bytes.
#pragma once

#include <optional>

#include "platform/base/bytes.h"

namespace ovani::kit2d {

class Stream {
public:
    virtual ~Stream() = default;

    virtual uint64_t Size() const = 0;
    // Returns the number of bytes read. A read that would pass the end reads nothing.
    virtual size_t Read(MutableByteSpan buffer) = 0;
    virtual bool Rewind() = 0;

    // Both read from the start, wherever the stream is. StartsWith also leaves it there.
    bool StartsWith(ByteSpan signature);
    std::optional<Bytes> ReadAll(size_t sizeLimit);
};

// The bytes must outlive the stream.
class MemoryStream final : public Stream {
public:
    explicit MemoryStream(ByteSpan data) : data_(data) {}

    uint64_t Size() const override { return data_.size(); }
    size_t Read(MutableByteSpan buffer) override;
    bool Rewind() override;

private:
    ByteSpan data_;
    size_t position_ = 0;
};

}  // namespace ovani::kit2d
