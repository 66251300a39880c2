/*
 * Searches each heap block about to be freed for the watched texts and counts the blocks that hold
 * one. The allocator's hook hands blocks to the one active watch, which its constructor sets and
 * its destructor clears.
 */
#include "tests/support/freed_memory.h"

#include <sanitizer/allocator_interface.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace ovani::test {
namespace {

FreedMemoryWatch* active = nullptr;

}  // namespace

FreedMemoryWatch::FreedMemoryWatch(std::initializer_list<std::u16string_view> wide,
                                   std::initializer_list<std::string_view> narrow)
    : secrets_(narrow.begin(), narrow.end()) {
    for (const std::u16string_view text : wide)
        secrets_.emplace_back(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    if (active) throw std::logic_error("one freed-memory watch at a time");
    // Set last, so blocks freed while the list of texts grows are not searched.
    active = this;
}

// Cleared before the members go, so freeing the watch's own copies is not counted.
FreedMemoryWatch::~FreedMemoryWatch() { active = nullptr; }

void FreedMemoryWatch::Inspect(const void* block) {
    const size_t size = __sanitizer_get_allocated_size(block);
    for (const std::string& secret : secrets_) {
        if (memmem(block, size, secret.data(), secret.size())) {
            ++found_;
            return;
        }
    }
}

}  // namespace ovani::test

// The sanitizers' allocator calls this before it frees a block, while the block still holds what it held.
extern "C" void __sanitizer_free_hook(const volatile void* block) {
    if (block && ovani::test::active) {
        // Switched off during the search, so a free made inside it cannot re-enter the watch.
        ovani::test::FreedMemoryWatch* watch = std::exchange(ovani::test::active, nullptr);
        watch->Inspect(const_cast<const void*>(block));
        ovani::test::active = watch;
    }
}
