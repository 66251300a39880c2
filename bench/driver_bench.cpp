// The driver itself, timed: run.py puts this image in the ROM in place of OvaniSetup.efi. The entry point runs once a
// boot, so each boot gives one measurement against the median blend pass, and run.py takes the median of five boots
// on the same variables (the first boot writes some of them); the machine then goes on as it would.
//
// Then, with the board's setup set to open in the Advanced mode, run.py presses DEL at POST: the time from the moment
// POST reads the key to the end of the first Blt of the whole screen, setup's first frame, against blend passes timed
// as the key is read.
#include <utility>

#include "bench/blend_pass.h"
#include "driver/driver.h"
#include "include/key_record.h"
#include "include/protocols/key_code_input.h"
#include "include/variables/setup.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/libc/image.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_input.h"

namespace ovani {
namespace {

Status (*readKey)(KeyCodeInputProtocol*, KeyRecord*) = nullptr;
Status (*blt)(efi::GraphicsOutputProtocol*, efi::BltPixel*, efi::BltOperation, size_t, size_t, size_t, size_t, size_t,
              size_t, size_t) = nullptr;
constexpr size_t kPassesAtKey = 5;
uint64_t delPass = 1;
uint64_t delTick = 0;
bool measured = false;

Status TimedBlt(efi::GraphicsOutputProtocol* self, efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX,
                size_t sourceY, size_t x, size_t y, size_t width, size_t height, size_t bytesPerRow) {
    const Status status = blt(self, buffer, operation, sourceX, sourceY, x, y, width, height, bytesPerRow);
    const bool wholeScreen = x == 0 && y == 0 && width == self->mode->info->horizontalResolution &&
                             height == self->mode->info->verticalResolution;
    if (delTick && !measured && operation == efi::BltOperation::BufferToVideo && wholeScreen) {
        measured = true;
        bench::ReportHundredths("del_to_advanced_frame", (bench::Ticks() - delTick) * 100 / delPass, 400);
        DebugPrint("bench: done\n");
    }
    return status;
}

Status TimedReadKey(KeyCodeInputProtocol* self, KeyRecord* key) {
    const Status status = readKey(self, key);
    if (Succeeded(status) && key->scanCode == efi::kScanDelete && !delTick) {
        delPass = bench::BlendPassTicks(kPassesAtKey);
        delTick = bench::Ticks();
    }
    return status;
}

// The row is of the Advanced mode, and this board's setup opens in its easy mode unless told otherwise.
void OpenSetupInAdvancedMode() {
    auto setup = ReadVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid);
    if (!setup) return DebugPrint("bench: no Setup variable\n");
    setup->startInEasyMode = 0;
    static_cast<void>(WriteVariable(SetupVariable::kName, SetupVariable::kGuid, SetupVariable::kAttributes,
                                    AsBytes(&*setup, sizeof *setup)));
}

}  // namespace

Status ImageMain() {
    OpenSetupInAdvancedMode();
    const uint64_t start = bench::Ticks();
    const Status status = StartDriver(ImageHandle());
    const uint64_t entry = bench::Ticks() - start;
    DebugPrint("Ovani Setup started: %r\n", status);
    bench::ReportHundredths("driver_entry", entry * 100 / bench::BlendPassTicks(), 25);

    auto* keys = ProtocolOn<KeyCodeInputProtocol>(System().consoleInHandle);
    auto* screen = LocateProtocol<efi::GraphicsOutputProtocol>();
    if (!keys || !screen) {
        DebugPrint("bench: done\n");
        return status;
    }
    readKey = std::exchange(keys->ReadKey, TimedReadKey);
    blt = std::exchange(screen->Blt, TimedBlt);
    return status;
}

}  // namespace ovani
