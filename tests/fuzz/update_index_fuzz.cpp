// The update index parser.
#include "update/net/update_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto index = ovani::net::ParseUpdateIndex({reinterpret_cast<const char*>(data), size});
    // Asked without looking for entries first, so Newest must cope with an empty index.
    static_cast<void>(index.Newest());
    return 0;
}
