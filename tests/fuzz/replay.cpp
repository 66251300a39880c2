// Runs a fuzz target once over each file of its corpus folder, without libFuzzer.
#include <cstdio>
#include <filesystem>

#include "tests/support/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::fprintf(stderr, "%s\n", entry.path().c_str());
        const ovani::Bytes input = ovani::test::ReadHostFile(entry.path());
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++replayed;
    }
    return replayed == 0;
}
