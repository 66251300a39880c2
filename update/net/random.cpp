#include "update/net/random.h"

#include "platform/base/services.h"

namespace ovani::net {

uint32_t GetRandomFromTime() {
    efi::Time now{};
    Runtime().GetTime(&now, nullptr);
    const uint32_t fields = ~uint32_t{now.hour} << 24 | now.day << 16 | now.minute << 8 | now.second;
    return fields ^ uint32_t { now.year } << 7 ^ now.nanosecond;
}

}  // namespace ovani::net
