// A count of the steps that the code building lists from outside data takes: entries visited by a scan or a look-up,
// lines compared. Host tests compare it for a small and a large input, where a clock would make them flaky. In the
// firmware it is one addition at each counted place.
#pragma once

#include <cstdint>

namespace ovani {

inline uint64_t workSteps = 0;

inline void CountWork(uint64_t steps = 1) { workSteps += steps; }

}  // namespace ovani
