#include "tests/support/freed_memory.h"

#include <sanitizer/allocator_interface.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace ovani::test {
namespace {

FreedMemoryWatch* active = nullptr;

}  // namespace

FreedMemoryWatch::FreedMemoryWatch(std::vector<std::u16string> secrets) : secrets_(std::move(secrets)) {
    if (active) throw std::logic_error("one freed-memory watch at a time");
    active = this;
}

FreedMemoryWatch::~FreedMemoryWatch() { active = nullptr; }

void FreedMemoryWatch::Inspect(const void* block) {
    const size_t size = __sanitizer_get_allocated_size(block);
    for (const std::u16string& secret : secrets_) {
        if (memmem(block, size, secret.data(), secret.size() * sizeof(char16_t))) {
            ++found_;
            return;
        }
    }
}

}  // namespace ovani::test

// The sanitizers' allocator calls this before it frees a block, while the block still holds what it held.
extern "C" void __sanitizer_free_hook(const volatile void* block) {
    if (block && ovani::test::active) {
        ovani::test::FreedMemoryWatch* watch = std::exchange(ovani::test::active, nullptr);
        watch->Inspect(const_cast<const void*>(block));
        ovani::test::active = watch;
    }
}
