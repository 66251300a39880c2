// Looks into every block that the host's heap frees for texts that should have been wiped before, such as a typed
// password, as it was typed (UTF-16) or as it goes on the wire (8-bit). Only the sanitizers' allocator calls it, which
// every host test runs on.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ovani::test {

class FreedMemoryWatch {
public:
    /// Watches from now until the watch goes; one at a time. It takes views, so that no copy of a text made for the
    /// call is freed while it looks.
    explicit FreedMemoryWatch(std::initializer_list<std::u16string_view> wide,
                              std::initializer_list<std::string_view> narrow = {});
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    /// How many freed blocks held one of the texts.
    size_t Found() const { return found_; }

    void Inspect(const void* block);

private:
    /// The bytes of each text as they stand in memory.
    std::vector<std::string> secrets_;
    size_t found_ = 0;
};

}  // namespace ovani::test
