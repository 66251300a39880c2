// The board's own form set at run time: publishes it from the ROM, and answers its callbacks.
#pragma once

#include "board/forms/form_driver.h"
#include "platform/uefi/runtime_services.h"

namespace ovani::board {

/// The file of the ROM that the build fills together with the driver's setup data, and its raw sections in order.
inline constexpr Guid kFormsFile = MakeGuid("D4A7E1B0-6C32-4F58-8B19-2E5F70C9A3D6");
enum class FormsSection : size_t { PackageList, Variables, ConsoleFont };

/// The questions that have a callback, and the numbers of the special controls that call back.
enum class CallbackId : efi::QuestionId {
    VariableStoreUsage = 1,
    Information,
    HealthDrivers,
    Lighting,
    ClearFanCalibration,
    UserProfile,
    StartPage,
    FirstSensor = 0x100,
    FirstDramTiming = 0x200,
    EndOfDramTimings = 0x300,
};

constexpr CallbackId Nth(CallbackId first, size_t index) {
    return static_cast<CallbackId>(static_cast<size_t>(first) + index);
}

/// The number of drivers that report their health, which the board counts whenever setup opens.
struct HealthDriverCount {
    static constexpr char16_t kName[] = u"DriverHealthCount";
    static constexpr Guid kGuid = MakeGuid("9E3C51A4-0B7D-4D62-A8F0-46C1D2B97E35");
    static constexpr uint32_t kAttributes = efi::kVariableBootServiceAccess;

    uint16_t count;
};

/// Creates the variables that are missing and registers the forms, their strings and the console's font.
[[nodiscard]] Status InstallForms();

FormDriver& BoardForms();

}  // namespace ovani::board
