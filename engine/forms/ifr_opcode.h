// A cursor over IFR. It never reads or steps outside the bytes it was made from: a step past the end, or onto a
// malformed opcode, gives the empty opcode, which is false.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/bytes.h"
#include "platform/uefi/ifr.h"

namespace ovani {

class IfrOpcode {
public:
    class Range;

    IfrOpcode() = default;
    /// The first opcode of `stream`.
    explicit IfrOpcode(ByteSpan stream);

    explicit operator bool() const { return !stream_.empty(); }
    bool operator==(const IfrOpcode& other) const { return stream_.data() == other.stream_.data(); }
    bool IsBefore(const IfrOpcode& other) const { return stream_.data() < other.stream_.data(); }

    efi::IfrOp Op() const { return *this ? efi::IfrOp{stream_[0]} : efi::IfrOp{}; }
    template <typename... Ops>
    bool Is(Ops... ops) const {
        return ((Op() == ops) || ...);
    }
    size_t Length() const { return *this ? stream_[1] & efi::kIfrLengthMask : 0; }
    bool HasScope() const { return *this && (stream_[1] & efi::kIfrScopeBit); }

    /// The opcode's own bytes from `offset` on.
    ByteSpan Data(size_t offset = 0) const { return stream_.first(Length()).subspan(std::min(offset, Length())); }
    /// Everything from the opcode to the end of its package.
    ByteSpan Stream() const { return stream_; }

    /// A copy of the fields at `offset`. Those that the opcode is too short for read as zero.
    template <typename Fields>
    Fields As(size_t offset = 0) const {
        Fields fields{};
        if (const ByteSpan data = Data(offset); !data.empty()) {
            std::memcpy(&fields, data.data(), std::min(data.size(), sizeof fields));
        }
        return fields;
    }

    /// The opcode right behind this one: the first of its scope, if it has one.
    IfrOpcode Next() const { return IfrOpcode(stream_.subspan(Length())); }
    /// The END that closes the scope; the opcode itself when it has none.
    IfrOpcode ScopeEnd() const;
    IfrOpcode NextSibling() const { return ScopeEnd().Next(); }

    /// Every opcode of the scope at any depth, without the closing END.
    Range Scope() const;
    IfrOpcode FindInScope(efi::IfrOp op) const;

private:
    ByteSpan stream_;
};

class IfrOpcode::Range {
public:
    struct Iterator {
        IfrOpcode at;
        const IfrOpcode& operator*() const { return at; }
        void operator++() { at = at.Next(); }
        bool operator!=(const Iterator& end) const { return at && at != end.at; }
    };

    Range(IfrOpcode first, IfrOpcode end) : first_(first), end_(end) {}
    Iterator begin() const { return {first_}; }
    Iterator end() const { return {end_}; }

private:
    IfrOpcode first_;
    IfrOpcode end_;
};

}  // namespace ovani
