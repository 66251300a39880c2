// The HTTP client's reading of a response head.
#include "update/net/http_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto end = ovani::net::FindHeadEnd({data, size});
    static_cast<void>(ovani::net::ParseHttpHead({reinterpret_cast<const char*>(data), end.value_or(size)}));
    return 0;
}
