#include "post/boot/launcher.h"

#include "engine/boot_order/legacy_groups.h"
#include "engine/core/events.h"
#include "engine/core/hooks.h"
#include "engine/hii/strings.h"
#include "engine/post_state.h"
#include "engine/text/screen.h"
#include "include/protocols/platform_boot.h"
#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/simple_text_output.h"
#include "platform/uefi/status_code.h"
#include "post/boot/short_paths.h"
#include "post/devices/driver_health.h"
#include "post/flow/flow_state.h"
#include "strings/boot_manager.h"
#include "strings/messages.h"

namespace ovani {
namespace {

constexpr uint32_t kReadyToBootCode = efi::kSoftwareDxeBootServiceDriver | 0x1001;
constexpr uint32_t kLoadErrorCode = efi::kSoftwareDxeBootServiceDriver | 0x1002;
constexpr uint32_t kImageFailedCode = efi::kSoftwareDxeBootServiceDriver | 0x1003;

constexpr Guid kShellInterfaceGuid = MakeGuid("47C7B223-C42A-11D2-8E57-00A0C969723B");
constexpr Guid kShellGuid = MakeGuid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E");
constexpr size_t kShellTextMode = 3;

constexpr uint32_t kMaxBlockSize = 0x10000;

LaunchHost* launchHost = nullptr;

void TellHost(void (LaunchHost::*operation)()) {
    if (launchHost) (launchHost->*operation)();
}

// A shell writes on whatever screen it finds, so it is given a clean one as soon as it shows itself.
class ShellWatch {
public:
    ShellWatch()
        : interface_(Event::OnProtocol(kShellInterfaceGuid, [this] { OnShellStarted(); })),
          shell_(Event::OnProtocol(kShellGuid, [this] { OnShellStarted(); })) {}
    ShellWatch(const ShellWatch&) = delete;
    ShellWatch& operator=(const ShellWatch&) = delete;

private:
    void OnShellStarted() {
        TellHost(&LaunchHost::MarkBgrtNotDisplayed);
        ScreenClearGraphics();
        if (efi::SimpleTextOutputProtocol* console = System().conOut) {
            console->ClearScreen(console);
            console->EnableCursor(console, true);
            console->SetMode(console, kShellTextMode);
        }
        interface_.Close();
        shell_.Close();
    }

    Event interface_;
    Event shell_;
};

void ReportError(ReportFailure report, uint32_t code) {
    if (report == ReportFailure::Yes) ReportStatusCode(efi::kErrorCode | efi::kErrorMajor, code);
}

void ShowSecureBootViolation() {
    auto* services = LocateProtocol<PostServicesProtocol>();
    if (!services) return;
    ScreenSelectTextMode();
    ScreenClear();
    const StringId label = str::kOk;
    uint8_t button = 0;
    AcceptedKey key;
    services->PostMessageBoxEx(
        GetString(str::kSecureBootViolation).c_str(), GetString(str::kSecureBootViolationText).c_str(), nullptr,
        static_cast<uint32_t>(BoxColor::CriticalRed), BoxType::Custom, &label, 1, nullptr, 0, &button, &key);
}

void ShowImageLoadFailure(Status status) {
    if (status != Status::SecurityViolation && status != Status::AccessDenied) return;
    {
        const ScopedPostState inDialog(PostState::InSetup);
        ShowSecureBootViolation();
    }
    TellHost(&LaunchHost::MarkBgrtNotDisplayed);
}

Status LoadOrExplain(const DevicePath& path, efi::Handle& image) {
    const Status status = LoadBootImage(path, image);
    ShowImageLoadFailure(status);
    return status;
}

// A read makes the driver notice a medium that was changed since it last looked.
void TouchMedium(efi::Handle volume) {
    auto* drive = ProtocolOn<efi::BlockIoProtocol>(volume);
    if (!drive || drive->media->blockSize > kMaxBlockSize) return;
    Bytes block(drive->media->blockSize);
    drive->ReadBlocks(drive, drive->media->mediaId, 0, block.size(), block.data());
}

Status LoadRemovableMediaFile(const DevicePath& path, efi::Handle& image) {
    efi::Handle volume = FindUsbBootHandle(path);
    if (!volume) {
        const auto located = LocateDevice(efi::SimpleFileSystemProtocol::kGuid, path);
        if (!located || !located->exact) return Status::NotFound;
        volume = located->handle;
    }
    std::optional<DevicePath> file = DevicePath::Of(volume);
    if (!file) return Status::NotFound;
    TouchMedium(volume);
    return LoadOrExplain(file->AppendFile(kRemovableMediaBootFile), image);
}

Status LoadOptionImage(const DevicePath& path, efi::Handle& image) {
    if (Succeeded(LoadOrExplain(path, image))) return Status::Success;
    if (Succeeded(RepairBootDeviceHealth(path)) && Succeeded(LoadOrExplain(path, image))) return Status::Success;
    return LoadRemovableMediaFile(path, image);
}

void PrepareLegacyBoot() {
    HookCallAll(hook::kBeforeLegacyBoot);
    TellHost(&LaunchHost::RemoveBootGraphicsTable);
}

void PrepareImageStart() {
    HookCallAll(hook::kBeforeImageStart);
    TellHost(&LaunchHost::RestorePostGraphicsMode);
    SignalGuidEvent(kBeforeBootEvent);
}

Status StartLoadedImage(efi::Handle image, Bytes& optionalData) {
    ScreenHideCursor();
    if (auto* loaded = ProtocolOn<efi::LoadedImageProtocol>(image)) {
        loaded->loadOptions = optionalData.empty() ? nullptr : optionalData.data();
        loaded->loadOptionsSize = static_cast<uint32_t>(optionalData.size());
    }
    PrepareImageStart();
    const ShellWatch watch;
    return Boot().StartImage(image, nullptr, nullptr);
}

Status BootImage(const DevicePath& path, Bytes& optionalData, ReportFailure report) {
    const ApplicationTpl applicationLevel;
    efi::Handle image = nullptr;
    if (const Status status = LoadOptionImage(ExpandHardDriveDevicePath(path).value_or(path), image); Failed(status)) {
        ReportError(report, kLoadErrorCode);
        return status;
    }

    const Status status = StartLoadedImage(image, optionalData);
    HookCallAll(hook::kAfterImageReturn);
    SignalGuidEvent(kAfterBootEvent);
    ScreenClearGraphics();
    if (Failed(status)) {
        ReportError(report, kImageFailedCode);
        ScreenClearConsole(kHighlightAttribute);
    } else {
        ScreenInvalidate();
        TellHost(&LaunchHost::MarkBgrtNotDisplayed);
    }
    return status;
}

Status BootLegacyDevice(const DevicePath& path) {
    PrepareLegacyBoot();
    efi::LegacyBiosProtocol* bios = LocateLegacyBios();
    const Status status = bios ? bios->LegacyBoot(bios, path.Get(), 0, nullptr) : Status::NotFound;
    if (status == Status::SecurityViolation) ShowSecureBootViolation();
    HookCallAll(hook::kAfterLegacyBoot);
    return status;
}

// The state stays `Booting`, and the watch stays on: the platform goes on to boot after POST has returned.
Status LetPlatformBoot(bool legacy) {
    static std::optional<ShellWatch> watch;
    if (legacy) {
        PrepareLegacyBoot();
    } else {
        watch.reset();
        PrepareImageStart();
        watch.emplace();
    }
    auto* platform = LocateProtocol<PlatformBootProtocol>();
    const Status status = platform ? platform->Boot() : Status::Unsupported;
    SignalGuidEvent(kAfterBootEvent);
    return status;
}

}  // namespace

void SetLaunchHost(LaunchHost* host) { launchHost = host; }

Status LaunchLoadOption(DevicePath path, Bytes optionalData, ReportFailure report) {
    const PostState previous = CurrentPostState();
    SetPostState(PostState::Booting);
    SignalEventGroup(efi::kReadyToBootEventGroup);
    ReportStatusCode(efi::kProgressCode, kReadyToBootCode);
    TellHost(&LaunchHost::FreezeSecurityDrives);

    const bool legacy = StartsWithNode(path, efi::kBbsNode);
    if (PostFlow().bootFlowRequest == BootFlow::PostOnly) return LetPlatformBoot(legacy);

    ScreenSetSize(kMaxScreenColumns, kMaxScreenRows);
    const Status status = legacy ? BootLegacyDevice(path) : BootImage(path, optionalData, report);
    SetPostState(previous);
    if (legacy) SignalGuidEvent(kAfterBootEvent);
    return status;
}

}  // namespace ovani
