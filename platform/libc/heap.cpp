// The C heap and the C++ allocation operators. The C heap starts in a small arena and goes on in the pool.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/bytes.h"
#include "platform/base/services.h"

namespace {

using ovani::Boot;

/// The compiler counts on this; the pool gives only 8.
constexpr size_t kAlignment = 16;
constexpr size_t kMaxBlockSize = size_t{1} << 32;

/// Lies right before each block.
struct BlockHeader {
    void* poolBuffer;  // null in the arena
    size_t size;
};
static_assert(sizeof(BlockHeader) == kAlignment);

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

void* MakeBlock(void* memory, void* poolBuffer, size_t size) {
    auto* header = reinterpret_cast<BlockHeader*>(ovani::AlignUp(reinterpret_cast<uintptr_t>(memory), kAlignment));
    *header = {poolBuffer, size};
    return header + 1;
}

/// Hands out blocks from front to back, and starts over when all have come back.
class Arena {
public:
    void* Allocate(size_t size) {
        const size_t needed = sizeof(BlockHeader) + ovani::AlignUp(size, kAlignment);
        const efi::Tpl tpl = Boot().RaiseTpl(efi::Tpl::Notify);
        void* block = nullptr;
        if (needed <= sizeof memory_ - used_) {
            block = MakeBlock(memory_ + used_, nullptr, size);
            used_ += needed;
            ++blocks_;
        }
        Boot().RestoreTpl(tpl);
        return block;
    }

    void ReleaseOne() {
        const efi::Tpl tpl = Boot().RaiseTpl(efi::Tpl::Notify);
        if (--blocks_ == 0) used_ = 0;
        Boot().RestoreTpl(tpl);
    }

private:
    alignas(kAlignment) uint8_t memory_[8 * 1024];
    size_t used_;
    size_t blocks_;
};

Arena arena;

void* AllocateFromPool(size_t size) {
    void* buffer = nullptr;
    if (size > kMaxBlockSize) return nullptr;
    const size_t needed = size + sizeof(BlockHeader) + kAlignment;
    if (efi::Failed(Boot().AllocatePool(efi::MemoryType::BootServicesData, needed, &buffer))) return nullptr;
    return MakeBlock(buffer, buffer, size);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    if (size > kMaxBlockSize) return nullptr;
    void* block = arena.Allocate(size);
    return block ? block : AllocateFromPool(size);
}

void free(void* block) {
    if (!block) return;
    if (void* buffer = HeaderOf(block).poolBuffer) {
        Boot().FreePool(buffer);
    } else {
        arena.ReleaseOne();
    }
}

void* calloc(size_t count, size_t size) {
    size_t total;
    if (__builtin_mul_overflow(count, size, &total)) return nullptr;
    void* block = malloc(total);
    return block ? memset(block, 0, total) : nullptr;
}

void* realloc(void* block, size_t size) {
    void* moved = malloc(size);
    if (moved && block) {
        memcpy(moved, block, std::min(size, HeaderOf(block).size));
        free(block);
    }
    return moved;
}

}  // extern "C"

const std::nothrow_t std::nothrow{};

void* operator new(size_t size) {
    void* block = AllocateFromPool(size);
    if (!block) std::__throw_bad_alloc();
    return block;
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateFromPool(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateFromPool(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
