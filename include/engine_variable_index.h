// The engine variable indexes with a fixed meaning. A board's setup data places these variables at these positions of
// its variable list; every other index is just the next variable.
#pragma once

#include <cstdint>

namespace ovani::var {

inline constexpr uint32_t kSetup = 0;
inline constexpr uint32_t kLanguage = 1;  // holds a language code; questions see its position in the language list
inline constexpr uint32_t kBootTimeout = 2;
inline constexpr uint32_t kUserDefaults = 3;
inline constexpr uint32_t kSetupTable = 4;
inline constexpr uint32_t kPasswords = 5;
inline constexpr uint32_t kDriveSecurity = 6;
inline constexpr uint32_t kBootOrder = 7;
inline constexpr uint32_t kLegacyDevOrder = 8;
inline constexpr uint32_t kDeleteBootOption = 9;
inline constexpr uint32_t kBootOptionCount = 11;
inline constexpr uint32_t kBootEntryCount = 12;
inline constexpr uint32_t kBootOverride = 15;
inline constexpr uint32_t kDynamicPageCount = 18;
inline constexpr uint32_t kDriverOptionCount = 22;
inline constexpr uint32_t kDriverOrder = 23;
inline constexpr uint32_t kDeleteDriverOption = 25;

// The varstore id of the variable whose first word tells the board that a saved change needs a reset.
inline constexpr uint32_t kResetMarkerVarstoreId = 0xF017;

// The orders are edited in a form of their own, in which a marker stands for each disabled entry.
constexpr bool IsOrder(uint32_t index) {
    return index == kBootOrder || index == kLegacyDevOrder || index == kDriverOrder;
}

// The setup's own bookkeeping: writing one of these does not count as a change that the user made.
constexpr bool IsInternal(uint32_t index) {
    return index == kSetupTable || (index >= 9 && index <= 15) || (index >= 17 && index <= 20) ||
           index == kDriverOptionCount || (index >= 24 && index <= 30);
}

// The scratch variables of the forms that add and delete boot and driver options.
constexpr bool IsOptionEditor(uint32_t index) {
    return index == kDeleteBootOption || index == 10 || index == 24 || index == kDeleteDriverOption;
}

constexpr bool IsKeptByDefaults(uint32_t index) {
    return index == kLanguage || index == kUserDefaults || index == kDriveSecurity || index == kDeleteBootOption ||
           index == 10 || index == 13 || index == kBootOverride || index == 24 || index == kDeleteDriverOption;
}

constexpr bool IsInUserDefaults(uint32_t index) {
    return index != kUserDefaults && index != kSetupTable && index != kBootOrder && index != kLegacyDevOrder &&
           index != kBootOptionCount && index != kBootEntryCount;
}

}  // namespace ovani::var
