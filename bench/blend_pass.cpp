#include "bench/blend_pass.h"

#include <algorithm>
#include <array>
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

uint64_t Time(const std::function<void()>& work) {
    const uint64_t start = Ticks();
    work();
    return Ticks() - start;
}

}  // namespace

uint64_t Ticks() { return NativeHardware().ReadTimeStampCounter(); }

uint64_t BlendPassTicks() {
    const std::vector<uint32_t> source(kScreenWidth * kScreenHeight, 0x80402010);
    std::vector<uint32_t> destination(source.size());
    std::array<uint64_t, 31> passes;
    for (uint64_t& pass : passes) pass = Time([&] { BlendPass(destination.data(), source.data()); });
    std::sort(passes.begin(), passes.end());
    return passes[passes.size() / 2];
}

uint64_t Measure(const std::function<void()>& work) {
    const std::vector<uint32_t> source(kScreenWidth * kScreenHeight, 0x80402010);
    std::vector<uint32_t> destination(source.size());

    // In pairs, so that a change in the load of the machine affects both sides.
    std::array<uint64_t, 31> hundredths;
    for (uint64_t& ratio : hundredths) {
        const uint64_t pass = Time([&] { BlendPass(destination.data(), source.data()); });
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
