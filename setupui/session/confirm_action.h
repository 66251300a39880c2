// What the Ok button of the confirmation dialog goes on to do.
#pragma once

#include <cstdint>

namespace ovani {

enum class ConfirmAction : uint8_t {
    None = 0,
    SaveAndExit = 1,
    ExitWithoutSaving = 2,
    SaveValues = 3,
    LoadPreviousValues = 4,
    LoadOptimizedDefaults = 5,
    SaveUserDefaults = 6,
    RestoreUserDefaults = 7,
    SaveAndReset = 9,
    ResetWithoutSaving = 10,
    WriteBootOrder = 15,
    DiscardAndStay = 16,
    Information = 20,
    BackToStart = 24,
};

}  // namespace ovani
