// The entry point of board.efi: turns a QEMU machine under OVMF into the reference board and runs its POST.
#include "board/board.h"
#include "board/boot/boot_options.h"
#include "board/network/pppoe_filter.h"
#include "board/qemu/boot_mode.h"
#include "board/qemu/debug_log.h"
#include "board/qemu/display_modes.h"
#include "board/qemu/edid.h"
#include "board/qemu/ip4_config.h"
#include "board/qemu/platform_logo.h"
#include "board/qemu/tablet.h"
#include "board/qemu/variable_overlay.h"
#include "board/rom/rom_drive.h"
#include "board/simulated/security_drive.h"
#include "board/update/verifier.h"
#include "include/protocols/post_services.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "platform/uefi/simple_text_output.h"

namespace ovani {
namespace board {

/// The public half of the build's signing key.
ByteSpan SigningKey();

namespace {

/// OVMF adds an option for its own menu at every boot. As the last resort of our boot order it would hide our setup.
bool IsOvmfMenu(const LoadOption& option) {
    constexpr Guid kMenuApplication = MakeGuid("462CAA21-7614-4503-836E-8AB6F4662331");
    const std::optional<DevicePathNode> file = option.devicePath.Find(efi::kFirmwareFileNode);
    return file && file->As<Guid>() == kMenuApplication;
}

/// Supplies what a motherboard would and OVMF does not.
Status CompletePlatform() {
    Boot().SetWatchdogTimer(0, 0, 0, nullptr);
    RETURN_IF_FAILED(StartDebugLog());
    InstallVariableOverlay();
    ConnectAllControllers();
    InstallPppoeFilter();
    RETURN_IF_FAILED(InstallIp4Config());
    RemoveBootOptions(IsOvmfMenu);
    PreferDesignResolution();
    RETURN_IF_FAILED(InstallEdid());
    WithdrawPlatformLogo();
    RETURN_IF_FAILED(InstallSecurityDrive());
    ApplyBootModeStrap();
    return InstallTablet();
}

/// The board's variables come from the ROM, and must be there before the driver starts.
Status StartRom() {
    RETURN_IF_FAILED(LoadRom());
    RETURN_IF_FAILED(InstallBoard(NativeHardware()));
    RETURN_IF_FAILED(InstallImageVerification(SigningKey()));
    return DispatchRom();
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
    if (const Status status = board::StartRom(); Failed(status))
        board::Stop(u"The firmware ROM is missing or damaged", status);
    DebugPrint("board: ROM dispatched\n");
    auto* post = LocateProtocol<PostServicesProtocol>();
    if (!post) board::Stop(u"The setup driver did not start", Status::NotFound);
    const Status status = post->RunPostFlow();
    board::Stop(u"The POST flow ended", status);
}

}  // namespace ovani
