// What a special control does. A board's setup data gives a kind to a variable, and so to each control whose
// condition tests that variable.
#pragma once

#include <cstdint>

namespace ovani {

enum class SpecialKind : uint32_t {
    None = 0,
    BootNow = 1,
    ExitAction = 2,
    FormCallback = 3,
    Language = 5,
    LegacyGroup = 7,
    DriveSecurity = 8,
    RuntimeFormsets = 14,
    DriverHealth = 16,
    ControllerHealth = 17,
    DriverOrder = 18,
};

}  // namespace ovani
