// Pool and pages. Both come from the host's heap, so the sanitizers see overruns, double frees and leaks.
#pragma once

#include <map>

#include "platform/uefi/boot_services.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class Memory : public ServiceProvider<Memory> {
public:
    static constexpr uint64_t kInstalledBytes = uint64_t{512} << 20;

    explicit Memory(efi::BootServices& boot);
    ~Memory();

    size_t LivePoolBuffers() const { return liveBuffers_; }
    /// Lets `count` more pool allocations succeed and fails all later ones.
    void FailPoolAfter(size_t count) { allocationsLeft_ = count; }

private:
    Status AllocatePool(efi::MemoryType type, size_t size, void** buffer);
    Status FreePool(void* buffer);
    Status AllocatePages(efi::AllocateType type, efi::MemoryType memoryType, size_t pages,
                         efi::PhysicalAddress* memory);
    Status FreePages(efi::PhysicalAddress memory, size_t pages);
    Status GetMemoryMap(size_t* size, efi::MemoryDescriptor* map, size_t* key, size_t* descriptorSize,
                        uint32_t* version);

    size_t liveBuffers_ = 0;
    size_t allocationsLeft_ = SIZE_MAX;
    std::map<efi::PhysicalAddress, size_t> pages_;
};

}  // namespace ovani::fake
