/*
 * Builds paths below the source, asset and generated folders, which the build defines as string
 * literals, and reads whole host files.
 */
#include "tests/support/paths.h"

#include <cstdio>
#include <cstdlib>

namespace ovani::test {
namespace {

std::FILE* OpenOrExit(const std::string& path, const char* mode) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file) {
        std::perror(path.c_str());
        // Ends at once, without running destructors or exit handlers.
        std::_Exit(EXIT_FAILURE);
    }
    return file;
}

}  // namespace

std::string SourcePath(const std::string& relative) { return SOURCE_DIR "/" + relative; }
std::string AssetPath(const std::string& relative) { return ASSETS_DIR "/" + relative; }
std::string GeneratedPath(const std::string& relative) { return GENERATED_DIR "/" + relative; }

Bytes ReadHostFile(const std::string& path) {
    std::FILE* file = OpenOrExit(path, "rb");
    std::fseek(file, 0, SEEK_END);
    Bytes data(std::ftell(file));
    std::rewind(file);
    // An empty file skips the read; a short read shrinks the result to the bytes that arrived.
    if (!data.empty()) data.resize(std::fread(data.data(), 1, data.size(), file));
    std::fclose(file);
    return data;
}

}  // namespace ovani::test
