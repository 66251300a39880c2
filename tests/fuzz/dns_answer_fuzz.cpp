// The resolver's answer checks, on any response to a fixed query.
#include "update/net/dns_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ovani::Bytes query = ovani::net::BuildDnsQuery("update.ovani.test", 0x1234).value();
    static_cast<void>(ovani::net::CheckDnsAnswer(query, {data, size}));
    return 0;
}
