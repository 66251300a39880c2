// The toolkit's clock, which runs on the processor's time-stamp counter.
#pragma once

#include <cstdint>

namespace ovani {

// Ticks per second, measured on the first call.
uint64_t GetTscFrequency();

uint64_t TscToMilliseconds(uint64_t ticks);
uint64_t TscToNanoseconds(uint64_t ticks);

uint64_t NowMilliseconds();
uint64_t NowNanoseconds();

}  // namespace ovani
