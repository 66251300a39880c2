// The benchmark's yardstick. A blend pass is the time in which one plain loop blends 1024x768 pixels; measuring in
// blend passes takes the speed of the emulating machine out of the figures.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ovani::bench {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

inline constexpr size_t kMostPasses = 31;

/// The median length of `passes` blend passes (at most kMostPasses), in ticks of the time-stamp counter, and the
/// counter now. The first call allocates the passes' buffers, which are kept.
uint64_t BlendPassTicks(size_t passes = kMostPasses);
uint64_t Ticks();

/// The median cost of `work`, in hundredths of a blend pass.
uint64_t Measure(const std::function<void()>& work);

/// Logs "bench: NAME VALUE LIMIT", with the median cost of `work` in blend passes.
void Report(std::string_view name, int limit, const std::function<void()>& work);

/// Logs "bench: NAME VALUE LIMIT" with a value in hundredths.
void ReportHundredths(std::string_view name, uint64_t hundredths, int limit);

}  // namespace ovani::bench
