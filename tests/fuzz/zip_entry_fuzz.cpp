// The extraction of a downloaded archive's first entry.
#include "update/net/zip_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovani::net::ZipEntry entry;
    static_cast<void>(ovani::net::ExtractFirstEntry({data, size}, 1 << 20, entry));
    return 0;
}
