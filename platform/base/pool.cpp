#include "platform/base/pool.h"

#include "platform/base/services.h"

namespace ovani {

void* AllocatePool(size_t size) {
    void* buffer = nullptr;
    if (Failed(Boot().AllocatePool(efi::MemoryType::BootServicesData, size, &buffer))) return nullptr;
    return std::memset(buffer, 0, size);
}

void FreePool(const void* buffer) {
    if (buffer) Boot().FreePool(const_cast<void*>(buffer));
}

bool PoolHasRoomFor(size_t size) {
    void* trial = nullptr;
    if (Failed(Boot().AllocatePool(efi::MemoryType::BootServicesData, size, &trial))) return false;
    Boot().FreePool(trial);
    return true;
}

void* CopyToPool(ByteSpan bytes) {
    auto* copy = static_cast<uint8_t*>(AllocatePool(bytes.size()));
    if (copy) CopyBytes({copy, bytes.size()}, bytes);
    return copy;
}

char16_t* CopyToPool(std::u16string_view text) {
    auto* copy = static_cast<char16_t*>(AllocatePool((text.size() + 1) * sizeof(char16_t)));
    if (copy) text.copy(copy, text.size());
    return copy;
}

}  // namespace ovani
