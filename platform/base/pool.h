// Pool memory that crosses an interface: buffers that the firmware hands to us, and those that we hand out.
// Everything else is held in standard containers.
#pragma once

#include <string_view>
#include <utility>

#include "platform/base/bytes.h"

namespace ovani {

/// Zero-filled boot-services data; null when there is none left.
void* AllocatePool(size_t size);
/// Null is allowed.
void FreePool(const void* buffer);
/// Whether the pool could give a buffer of this size now. It keeps none.
bool PoolHasRoomFor(size_t size);

/// Copies for a caller who will free them. The text is terminated.
void* CopyToPool(ByteSpan bytes);
char16_t* CopyToPool(std::u16string_view text);

/// Owns a pool buffer: `PoolPtr<Handle> handles; LocateHandleBuffer(..., handles.Out());`
template <typename T>
class PoolPtr {
public:
    PoolPtr() = default;
    explicit PoolPtr(T* buffer) : buffer_(buffer) {}
    PoolPtr(PoolPtr&& other) noexcept : buffer_(other.Release()) {}
    PoolPtr& operator=(PoolPtr&& other) noexcept {
        std::swap(buffer_, other.buffer_);
        return *this;
    }
    ~PoolPtr() { Reset(); }

    T* Get() const { return buffer_; }
    T* operator->() const { return buffer_; }
    explicit operator bool() const { return buffer_ != nullptr; }

    /// The place where a service stores the buffer that it allocates.
    T** Out() {
        Reset();
        return &buffer_;
    }

    void Reset() { FreePool(Release()); }
    T* Release() { return std::exchange(buffer_, nullptr); }

private:
    T* buffer_ = nullptr;
};

}  // namespace ovani
