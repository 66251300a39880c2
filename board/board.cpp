#include "board/board.h"

#include "board/boot/boot_options.h"
#include "board/console/console.h"
#include "board/forms/board_forms.h"
#include "board/image_package.h"
#include "board/keyboard/on_screen_keyboard.h"
#include "board/platform/platform_info.h"
#include "board/registers/simulated_registers.h"
#include "board/sensors/sensors.h"
#include "board/version/firmware_version.h"

namespace ovani::board {

Status InstallBoard(Hardware& machine) {
    RETURN_IF_FAILED(InstallSimulatedRegisters(machine));
    RETURN_IF_FAILED(InstallSensors());
    RETURN_IF_FAILED(InstallPlatformInformation());
    RETURN_IF_FAILED(InstallConsoleServices());
    RETURN_IF_FAILED(InstallOnScreenKeyboard());
    RETURN_IF_FAILED(InstallImagePackages());
    RETURN_IF_FAILED(InstallForms());
    RETURN_IF_FAILED(InstallFirmwareVersion());
    RefreshBootOptions();
    return Status::Success;
}

}  // namespace ovani::board
