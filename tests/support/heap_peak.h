// The most that the heap holds at once while a piece of code runs, as the sanitizer's allocator counts it.
#pragma once

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ovani::test {

/// Counts from its construction on, above what the heap held before. One at a time.
class HeapPeak {
public:
    HeapPeak() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&Allocated, &Freed) != 0;
        installed_ = installed;
        held_ = peak_ = 0;
        measuring_ = true;
    }
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;
    ~HeapPeak() { measuring_ = false; }

    /// False when the allocator takes no hooks, and nothing is counted.
    bool Counts() const { return installed_; }
    size_t Bytes() const { return static_cast<size_t>(peak_); }

private:
    static int64_t SizeOf(const volatile void* block) {
        return static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
    }
    static void Allocated(const volatile void* block, size_t) {
        if (!measuring_) return;
        held_ += SizeOf(block);
        peak_ = std::max(peak_, held_);
    }
    static void Freed(const volatile void* block) {
        if (measuring_) held_ -= SizeOf(block);
    }

    static inline bool installed_ = false;
    static inline bool measuring_ = false;
    static inline int64_t held_ = 0;
    static inline int64_t peak_ = 0;
};

}  // namespace ovani::test
