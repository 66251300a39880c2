// The board's main form set, and the forms of it that are the setup's tabs.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr Guid kMainFormsetGuid = MakeGuid("7B59104A-C00D-4158-87FF-F04D6396A915");

namespace form {

inline constexpr uint16_t kRoot = 10001;
inline constexpr uint16_t kFavourites = 10003;
inline constexpr uint16_t kMain = 10004;
inline constexpr uint16_t kTuning = 10009;
inline constexpr uint16_t kAdvanced = 10010;
inline constexpr uint16_t kMonitor = 10013;
inline constexpr uint16_t kBoot = 10015;
inline constexpr uint16_t kTools = 10017;
inline constexpr uint16_t kExit = 10018;

inline constexpr uint16_t kTabs[] = {kFavourites, kMain, kTuning, kAdvanced, kMonitor, kBoot, kTools, kExit};

}  // namespace form
}  // namespace ovani
