#include "setupui/session/session.h"

#include "engine/browser/hosts.h"
#include "engine/core/events.h"
#include "engine/core/hooks.h"
#include "engine/core/startup.h"
#include "engine/forms/loader.h"
#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/post_state.h"
#include "engine/questions/callbacks.h"
#include "engine/text/screen.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "gui/core/gui_root.h"
#include "gui/core/screen.h"
#include "gui/text/font_table.h"
#include "include/font_files.h"
#include "include/protocols/image_package.h"
#include "include/setup_events.h"
#include "include/variables/board_item_control.h"
#include "include/variables/setup.h"
#include "include/variables/update_request.h"
#include "platform/base/debug.h"
#include "platform/base/firmware_file.h"
#include "platform/base/hob.h"
#include "platform/base/protocols.h"
#include "platform/base/scope.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/status_code.h"
#include "post/flow/flow_state.h"
#include "setupui/advanced/frame.h"
#include "setupui/advanced/navigation.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/boot_menu_screen.h"
#include "setupui/session/features.h"
#include "setupui/session/hosts.h"
#include "setupui/session/pointer_device.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/node_actions.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"

namespace ovani {
namespace {

constexpr uint32_t kUserSetupProgress = efi::kSoftwareDxeBootServiceDriver | 0x0007;

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kFullResetArmed = 0x08;
constexpr uint8_t kFullReset = 0x0E;

constexpr PageRow kBlankPage[] = {{.control = GuiControlType::Page,
                                   .box = kFullScreen,
                                   .style = {nullptr, {{Attribute::BackgroundColor, theme::kBlack}}}}};

struct Session {
    WeakNode blankPage;
    VariableCache entrySnapshot;
    std::string entryLanguage;
    Status result = Status::Success;
    bool engineInUse = false;
    bool quitRequested = false;
    bool makerLogoHidden = false;
};

Session session;
bool setupRunning = false;
bool entryPrepared = false;

/// Whether it set another mode than the one there was.
bool SelectGraphicsMode(efi::GraphicsOutputProtocol& output) {
    for (uint32_t mode = 0; mode < output.mode->maxMode; ++mode) {
        size_t size = 0;
        efi::GraphicsModeInformation* info = nullptr;
        if (Failed(output.QueryMode(&output, mode, &size, &info))) continue;
        const bool fits = info->horizontalResolution == kDesignWidth;
        Boot().FreePool(info);
        if (!fits) continue;
        // Setting a mode blanks the monitor for a moment, even if it is the same.
        return mode != output.mode->mode && Succeeded(output.SetMode(&output, mode));
    }
    return false;
}

void ClearScreen(efi::GraphicsOutputProtocol& output) {
    efi::BltPixel black{};
    const efi::GraphicsModeInformation& mode = *output.mode->info;
    output.Blt(&output, &black, efi::BltOperation::VideoFill, 0, 0, 0, 0, mode.horizontalResolution,
               mode.verticalResolution, 0);
}

void LoadSetupFonts() {
    for (const Guid& font : kFontFiles) {
        if (auto file = ReadFirmwareSection(font, efi::SectionType::Raw)) GetFontTable().Add(font, std::move(*file));
    }
}

// As it is being edited; all zero on a board without it.
SetupVariable WorkingSetup() {
    SetupVariable setup{};
    if (const auto index = Tables().FindVariable(SetupVariable::kName, SetupVariable::kGuid)) {
        CopyBytes(MutableBytesOf(setup), WorkingCache().View(*index));
    }
    return setup;
}

Status LoadEngineData() {
    session.engineInUse = true;
    const ScopeExit freeStored(VariableCacheFreeStored);
    RETURN_IF_FAILED(ParseAllFormsets());
    CallbackAllControls(CallbackAction::FormOpen);
    RETURN_IF_FAILED(BuildDefaults());
    RETURN_IF_FAILED(VariableCacheReload(&StandardDefaults()));
    CallbackAllControls(CallbackAction::Retrieve);
    return Status::Success;
}

Status BuildSetup() {
    PostFlow().enterSetupRequest = false;
    PrepareSetupEntry();
    RETURN_IF_FAILED(LoadEngineData());
    RememberEntryLanguage();
    HookCallAll(hook::kSetupDataReady);
    HookCallAll(hook::kSetupStart);
    if (const auto marker = VariableFindById()) VariableFieldSet(*marker, 0, BytesOf(uint16_t{0}));
    session.entrySnapshot = WorkingCache();

    RunPhase(Features().dataLoaded);
    BuildAdvancedFrame();
    RunPhase(Features().frameBuilt);
    return Status::Success;
}

bool IsUpdateRequested() {
    return ReadVariableAs<uint8_t>(UpdateRequest::kName, UpdateRequest::kGuid) == UpdateRequest::kRequested;
}

void ShowFirstScreen() {
    const auto items = ReadVariableAs<BoardItemControl>(BoardItemControl::kName, BoardItemControl::kGuid);
    session.makerLogoHidden = items && items->hideMakerLogo;
    RunPhase(Features().screensBuilt);
    ShowBlankPage();
    if (CurrentPostState() == PostState::BootMenu) RunBootMenuScreen();
    SetPostState(PostState::InSetup);

    const efi::BootMode bootMode = GetBootMode();
    const bool bootedToFlash = bootMode == efi::BootMode::FlashUpdate || bootMode == efi::BootMode::Recovery;
    if (bootedToFlash) Features().openFlashUtility();
    // The blank page has no way out, so setup follows a flash utility that has returned to it.
    if (!session.quitRequested && IsBlankPage(ShownPage())) EnterGraphicalSetup();
    if (!session.quitRequested && !bootedToFlash && IsUpdateRequested()) Features().openFlashUtility();
}

void RunScreens() {
    const SessionHosts hosts;
    ShowFirstScreen();
    if (!session.quitRequested) {
        DebugPrint("Setup opened\n");
        GetGuiApplication().RunMainLoop();
    }
    RunPhase(Features().closing);
    ResetPageSwitching();
    ResetRefreshSwitch();
    FreeAllPages();
}

Status RunSession(efi::GraphicsOutputProtocol& output, BoardMouseProtocol& mouse) {
    ImagePackageProtocol* images = LocateProtocol<ImagePackageProtocol>();
    if (images) images->LoadPackage(images, &kDefaultImagePackage);
    LoadSetupFonts();
    const ScopeExit release([&] {
        GetGuiApplication().SetPointerDevice(nullptr);
        GetGuiRoot().Close();
        GetFontTable().Clear();
        if (images) images->ReleasePackage(images, &kDefaultImagePackage);
        ClearScreen(output);
    });
    RETURN_IF_FAILED(GetGuiRoot().Open(&output));

    PointerDevice pointer(mouse, GetGuiRoot().ScreenWidth(), GetGuiRoot().ScreenHeight());
    GetGuiApplication().SetPointerDevice(&pointer);
    RunScreens();
    return session.result;
}

void ResetAfterSetup() {
    HookCallAll(hook::kBeforeReset);
    if (GetHardware().ReadPort8(kResetControlPort) & kFullResetArmed) {
        GetHardware().WritePort8(kResetControlPort, kFullReset);
    } else {
        Runtime().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
    }
}

Status GraphicalSetupMain() {
    auto* output = LocateProtocol<efi::GraphicsOutputProtocol>();
    auto* mouse = LocateProtocol<BoardMouseProtocol>();
    if (!output || !mouse) return Status::NotFound;
    const bool modeChanged = SelectGraphicsMode(*output);

    const Status status = RunSession(*output, *mouse);
    const bool consoleReset = session.engineInUse;
    if (consoleReset) SetupEngineCleanup(status);
    // A new graphics mode and a reset each take the console to its first text mode. The text boxes that other drivers
    // open after setup are laid out for the engine's screen, so the console is given a mode of its size again.
    if (modeChanged || consoleReset) static_cast<void>(ScreenSelectTextMode());
    session = {};
    DebugPrint("Setup closed: %r\n", status);
    if (Changes().resetRequired) ResetAfterSetup();
    return status;
}

}  // namespace

Status RunGraphicalSetup() {
    const ScopedValue running(setupRunning, true);
    if (PostHost* post = Hosts().post) {
        post->StopHotKeyTimer();
        post->UpdateVersionStrings();
    }
    return GraphicalSetupMain();
}

bool IsSetupRunning() { return setupRunning; }

void PrepareSetupEntry() {
    if (entryPrepared) return;
    SignalGuidEvent(kSetupEntryEvent);
    entryPrepared = true;
    HookCallAll(hook::kSetupEntry);

    // The password prompt is a text box, which may have changed the mode and has drawn over the screen.
    auto* output = LocateProtocol<efi::GraphicsOutputProtocol>();
    const PostState state = CurrentPostState();
    if (output && (state == PostState::SetupEntered || state == PostState::InSetup)) SelectGraphicsMode(*output);
    if (ShownPage()) GetScreen().InvalidateAll();
    SignalGuidEvent(kSetupEntryEvent);
    ReportStatusCode(efi::kProgressCode, kUserSetupProgress);
}

void EnterGraphicalSetup() {
    if (!AdvancedFrame()) {
        ShowBlankPage();
        session.result = BuildSetup();
        if (Failed(session.result)) return QuitSetup();
    }
    SwitchToPage(*AdvancedFrame());
    SelectTabForForm(form::kMain);
    if (WorkingSetup().startInEasyMode && !CurrentSendFormSelection()) OnModeSwitchKey();
}

void QuitSetup() {
    session.quitRequested = true;
    GetGuiApplication().Quit();
}

void ShowBlankPage() {
    if (!session.blankPage) session.blankPage = BuildPage(kBlankPage);
    SwitchToPage(*session.blankPage);
}

bool IsBlankPage(const ItemNode* page) { return page && page == session.blankPage; }

const VariableCache& EntrySnapshot() { return session.entrySnapshot; }

void RememberEntryLanguage() { session.entryLanguage = PlatformLangCache(); }

void RestoreEntryLanguage() {
    if (Features().isKeyboardOpen()) Features().toggleKeyboard();
    if (session.entryLanguage.empty() || session.entryLanguage == PlatformLangCache()) return;
    SetPlatformLangCache(session.entryLanguage);
    RefreshMainPages();
}

bool IsMakerLogoHidden() { return session.makerLogoHidden; }

bool IsPageAnimationOn() { return !WorkingSetup().pageAnimationOff; }

}  // namespace ovani
