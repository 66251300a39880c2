// The entry point of board.efi: turns a QEMU machine under OVMF into the reference board and runs its POST.
#include "board/console/console.h"
#include "board/image_package.h"
#include "board/qemu/debug_log.h"
#include "board/qemu/display_modes.h"
#include "board/qemu/tablet.h"
#include "board/qemu/variable_overlay.h"
#include "board/registers/simulated_registers.h"
#include "board/rom/rom_drive.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "platform/uefi/simple_text_output.h"

namespace ovani {
namespace board {
namespace {

/// Supplies what a motherboard would and OVMF does not.
Status CompletePlatform() {
    Boot().SetWatchdogTimer(0, 0, 0, nullptr);
    RETURN_IF_FAILED(StartDebugLog());
    InstallVariableOverlay();
    ConnectAllControllers();
    PreferDesignResolution();
    RETURN_IF_FAILED(InstallConsoleServices());
    RETURN_IF_FAILED(InstallTablet());
    RETURN_IF_FAILED(InstallImagePackages());
    return InstallSimulatedRegisters(NativeHardware());
}

/// The board never returns: OVMF would unload it from under the services that it has replaced.
[[noreturn]] void Stop(std::u16string_view reason, Status status) {
    efi::SimpleTextOutputProtocol* console = System().conOut;
    console->SetAttribute(console, efi::TextAttribute(efi::kWhite, efi::kBlack));
    console->ClearScreen(console);
    console->OutputString(console, Format(u"\r\n  %s (%r).\r\n", reason, status).c_str());
    DebugPrint("board: stopped: %s (%r)\n", reason, status);
    NativeHardware().Halt();
    __builtin_unreachable();
}

}  // namespace
}  // namespace board

Status ImageMain() {
    if (const Status status = board::CompletePlatform(); Failed(status))
        board::Stop(u"The board could not start", status);
    if (const Status status = board::DispatchRom(); Failed(status))
        board::Stop(u"The firmware ROM is missing or damaged", status);
    DebugPrint("board: ROM dispatched\n");
    NativeHardware().Halt();
    return Status::Success;
}

}  // namespace ovani
