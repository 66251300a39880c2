// Which of the board's processor generations is fitted.
#pragma once

#include <cstdint>

namespace ovani {

enum class CpuGeneration : uint8_t { First = 1, Second = 2, Third = 3, Fourth = 4, Fifth = 5, Unknown = 255 };

CpuGeneration GetCpuGeneration();

}  // namespace ovani
