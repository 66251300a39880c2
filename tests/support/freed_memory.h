// Looks into every block that the host's heap frees for texts that should have been wiped before, such as a typed
// password. Only the sanitizers' allocator calls it, which every host test runs on.
#pragma once

#include <string>
#include <vector>

namespace ovani::test {

class FreedMemoryWatch {
public:
    /// Watches from now until the watch goes; one at a time.
    explicit FreedMemoryWatch(std::vector<std::u16string> secrets);
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    /// How many freed blocks held one of the texts.
    size_t Found() const { return found_; }

    void Inspect(const void* block);

private:
    std::vector<std::u16string> secrets_;
    size_t found_ = 0;
};

}  // namespace ovani::test
