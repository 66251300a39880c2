// The benchmark's yardstick. A blend pass is the time in which one plain loop blends 1024x768 pixels; measuring in
// blend passes takes the speed of the emulating machine out of the figures.
#pragma once

#include <functional>
#include <string_view>

namespace ovani::bench {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

/// Logs "bench: NAME VALUE LIMIT", with the median cost of `work` in blend passes.
void Report(std::string_view name, int limit, const std::function<void()>& work);

}  // namespace ovani::bench
