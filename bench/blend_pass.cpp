#include "bench/blend_pass.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "platform/base/debug.h"
#include "platform/hardware/hardware.h"

namespace ovani::bench {
namespace {

// On a page of its own: an emulator that chains the blocks of a loop only within a page would run a loop that
// straddles two pages several times slower, and the yardstick would change with the layout of the image.
[[gnu::noipa, gnu::optimize("no-tree-vectorize"), gnu::aligned(4096)]] void BlendPass(uint32_t* destination,
                                                                                      const uint32_t* source) {
    constexpr uint32_t kRedAndBlue = 0x00FF00FF;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        const uint32_t kept = 256 - (source[i] >> 24);
        const uint32_t under = destination[i];
        destination[i] = source[i] + ((under & kRedAndBlue) * kept >> 8 & kRedAndBlue) +
                         ((under >> 8 & kRedAndBlue) * kept & ~kRedAndBlue);
    }
}

// Made once, so that timing a pass allocates nothing: the setup bench counts the pool while it times.
uint32_t* Source() {
    static std::vector<uint32_t> source(kScreenWidth * kScreenHeight, 0x80402010);
    return source.data();
}

uint32_t* Destination() {
    static std::vector<uint32_t> destination(kScreenWidth * kScreenHeight);
    return destination.data();
}

uint64_t Time(const std::function<void()>& work) {
    const uint64_t start = Ticks();
    work();
    return Ticks() - start;
}

}  // namespace

uint64_t Ticks() { return NativeHardware().ReadTimeStampCounter(); }

uint64_t BlendPassTicks(size_t count) {
    std::array<uint64_t, kMostPasses> passes;
    const auto timed = std::span(passes).first(std::clamp<size_t>(count, 1, kMostPasses));
    for (uint64_t& pass : timed) pass = Time([] { BlendPass(Destination(), Source()); });
    std::sort(timed.begin(), timed.end());
    const uint64_t median = timed[timed.size() / 2];
    return median == 0 ? 1 : median;
}

uint64_t Measure(const std::function<void()>& work) {
    // In pairs, so that a change in the load of the machine affects both sides.
    std::array<uint64_t, kMostPasses> hundredths;
    for (uint64_t& ratio : hundredths) {
        const uint64_t pass = Time([] { BlendPass(Destination(), Source()); });
        ratio = Time(work) * 100 / pass;
    }
    std::sort(hundredths.begin(), hundredths.end());
    return hundredths[hundredths.size() / 2];
}

void Report(std::string_view name, int limit, const std::function<void()>& work) {
    ReportHundredths(name, Measure(work), limit);
}

void ReportHundredths(std::string_view name, uint64_t hundredths, int limit) {
    DebugPrint("bench: %a %u.%02u %d\n", name, hundredths / 100, hundredths % 100, limit);
}

}  // namespace ovani::bench
