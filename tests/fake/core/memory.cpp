#include "tests/fake/core/memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace ovani::fake {
namespace {

// Also leaves buffers aligned to 8 bytes and no more, as the real pool does.
constexpr uint64_t kPoolSignature = 0x3064687030646870;
// Fresh memory is never zero.
constexpr int kGarbage = 0xAF;
// Larger than the record, as on real firmware, to catch walks that step by its size.
constexpr size_t kDescriptorStride = 48;

}  // namespace

Memory::Memory(efi::BootServices& boot) {
    boot.AllocatePool = Thunk<&Memory::AllocatePool>::Service;
    boot.FreePool = Thunk<&Memory::FreePool>::Service;
    boot.AllocatePages = Thunk<&Memory::AllocatePages>::Service;
    boot.FreePages = Thunk<&Memory::FreePages>::Service;
    boot.GetMemoryMap = Thunk<&Memory::GetMemoryMap>::Service;
}

Memory::~Memory() {
    for (const auto& [address, pages] : pages_) munmap(reinterpret_cast<void*>(address), pages * efi::kPageSize);
}

Status Memory::AllocatePool(efi::MemoryType, size_t size, void** buffer) {
    if (!buffer) return Status::InvalidParameter;
    *buffer = nullptr;
    if (size > kInstalledBytes || allocationsLeft_ == 0) return Status::OutOfResources;
    --allocationsLeft_;
    auto* block = static_cast<uint64_t*>(std::malloc(sizeof kPoolSignature + size));
    *block = kPoolSignature;
    *buffer = std::memset(block + 1, kGarbage, size);
    ++liveBuffers_;
    return Status::Success;
}

Status Memory::FreePool(void* buffer) {
    if (!buffer) return Status::InvalidParameter;
    uint64_t* block = static_cast<uint64_t*>(buffer) - 1;
    if (*block != kPoolSignature) Fail("FreePool of something that is no pool buffer");
    std::free(block);
    --liveBuffers_;
    return Status::Success;
}

Status Memory::AllocatePages(efi::AllocateType type, efi::MemoryType, size_t pages, efi::PhysicalAddress* memory) {
    if (type == efi::AllocateType::Address) return Status::NotFound;
    if (pages > kInstalledBytes / efi::kPageSize) return Status::OutOfResources;
    // Below 4 GB, like all memory of the machine.
    const size_t size = pages * efi::kPageSize;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (block == MAP_FAILED) return Status::OutOfResources;
    *memory = reinterpret_cast<efi::PhysicalAddress>(std::memset(block, kGarbage, size));
    pages_[*memory] = pages;
    return Status::Success;
}

Status Memory::FreePages(efi::PhysicalAddress memory, size_t pages) {
    const auto found = pages_.find(memory);
    if (found == pages_.end() || found->second != pages) return Status::NotFound;
    munmap(reinterpret_cast<void*>(memory), pages * efi::kPageSize);
    pages_.erase(found);
    return Status::Success;
}

Status Memory::GetMemoryMap(size_t* size, efi::MemoryDescriptor* map, size_t* key, size_t* descriptorSize,
                            uint32_t* version) {
    constexpr uint64_t kHalf = kInstalledBytes / 2;
    constexpr efi::MemoryDescriptor kRanges[] = {
        {efi::MemoryType::Conventional, 0, 0, kHalf / efi::kPageSize, 0},
        {efi::MemoryType::BootServicesData, kHalf, 0, kHalf / efi::kPageSize, 0},
        {efi::MemoryType::MemoryMappedIo, 0xFFC00000, 0, 1024, 0},
    };
    const size_t available = *size;
    *size = std::size(kRanges) * kDescriptorStride;
    if (descriptorSize) *descriptorSize = kDescriptorStride;
    if (version) *version = 1;
    if (available < *size) return Status::BufferTooSmall;
    if (key) *key = 1;
    for (size_t i = 0; i < std::size(kRanges); ++i)
        std::memcpy(reinterpret_cast<uint8_t*>(map) + i * kDescriptorStride, &kRanges[i], sizeof kRanges[i]);
    return Status::Success;
}

}  // namespace ovani::fake
