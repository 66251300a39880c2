/*
 * Turns time-stamp counter ticks into milliseconds and nanoseconds. The frequency is measured
 * once, against a stall of one millisecond, and every conversion then divides by that stored
 * value.
 */
#include "gui/core/clock.h"

#include <algorithm>
#include <bit>

#include "platform/base/services.h"
#include "platform/hardware/hardware.h"

namespace ovani {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1'000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

uint64_t ReadCounter() { return GetHardware().ReadTimeStampCounter(); }

uint64_t MeasureFrequency() {
    const uint64_t before = ReadCounter();
    StallMilliseconds(1);
    // The minimum of 1 keeps the frequency above zero, because TicksTo divides by it.
    return std::max<uint64_t>(ReadCounter() - before, 1) * kMillisecondsPerSecond;
}

uint64_t TicksTo(uint64_t unitsPerSecond, uint64_t ticks) {
    // A remainder of this many bits can be multiplied by a billion within 64.
    constexpr int kRemainderBits = 34;
    const uint64_t frequency = GetTscFrequency();
    const uint64_t remainder = ticks % frequency;
    const int shift = std::max(static_cast<int>(std::bit_width(remainder)) - kRemainderBits, 0);
    // Whole seconds and the remainder are converted apart, so that the product stays within 64
    // bits. At 3,000,000,000 ticks per second, 7,500,000,000 ticks give 2 * 1000 + 500 = 2500
    // milliseconds.
    return ticks / frequency * unitsPerSecond + (remainder >> shift) * unitsPerSecond / (frequency >> shift);
}

}  // namespace

uint64_t GetTscFrequency() {
    static const uint64_t frequency = MeasureFrequency();
    return frequency;
}

uint64_t TscToMilliseconds(uint64_t ticks) { return TicksTo(kMillisecondsPerSecond, ticks); }
uint64_t TscToNanoseconds(uint64_t ticks) { return TicksTo(kNanosecondsPerSecond, ticks); }

uint64_t NowMilliseconds() { return TscToMilliseconds(ReadCounter()); }
uint64_t NowNanoseconds() { return TscToNanoseconds(ReadCounter()); }

}  // namespace ovani
