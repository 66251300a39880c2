#include "engine/core/startup.h"

#include "engine/browser/form_browser.h"
#include "engine/core/hooks.h"
#include "engine/forms/loader.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/setup_data_format.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/protocols.h"
#include "engine/post_state.h"
#include "engine/questions/callbacks.h"
#include "engine/text/screen.h"
#include "engine/ui/application_host.h"
#include "engine/variables/cache.h"
#include "platform/base/debug.h"
#include "platform/base/firmware_file.h"
#include "platform/base/protocols.h"
#include "platform/base/scope.h"
#include "platform/base/services.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/simple_text_output.h"
#include "strings/engine.h"

namespace ovani {
namespace {

// Deeper than this, an outer POST flow is still using the text-mode application.
constexpr size_t kMaxOwningNesting = 2;

size_t (*postFlowNesting)() = nullptr;

Status FindSetupData(efi::Handle image) {
    const auto data = ReadOwnFreeformSection(image, setup_data::kSectionGuid);
    if (!data) return Status::NotFound;
    return ParseSetupDataHeader(*data, {.title = str::kSetupTitle, .secondLine = str::kVersionLine});
}

/// Null when the POST services could not be installed; the platform then keeps its form browser.
efi::Handle InstallProtocols(const PostManager& post) {
    efi::Handle handle = nullptr;
    if (Failed(InstallProtocol(handle, post.services))) return nullptr;
    TakeOverFormBrowser();
    InstallProtocol(handle, FormBrowser());
    InstallProtocol(handle, post.bootLogo);
    return handle;
}

void UninstallProtocols(efi::Handle handle, const PostManager& post, efi::FormBrowser2Protocol* platformBrowser) {
    UninstallProtocol(handle, post.bootLogo);
    UninstallProtocol(handle, FormBrowser());
    UninstallProtocol(handle, post.services);
    if (platformBrowser && !LocateProtocol<efi::FormBrowser2Protocol>()) InstallProtocol(*platformBrowser);
}

Status Publish(const PostManager& post) {
    auto* platformBrowser = LocateProtocol<efi::FormBrowser2Protocol>();
    const efi::Handle handle = InstallProtocols(post);
    const Status status = post.registerConsoleNotifies ? post.registerConsoleNotifies() : Status::Success;
    if (Failed(status)) {
        if (handle) UninstallProtocols(handle, post, platformBrowser);
        if (post.withdraw) post.withdraw();
    }
    return status;
}

void CloseTextApplication() {
    UiApplicationHost* application = CurrentUiApplication();
    if (!application) return;
    if (postFlowNesting && postFlowNesting() > kMaxOwningNesting) {
        application->SetExit(false);
    } else {
        application->Destroy();
    }
}

void ResetConsole() {
    auto* console = System().conOut;
    if (!console) return;
    console->Reset(console, false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
}

}  // namespace

Status SetupEngineEntry(efi::Handle image, const PostManager& post) {
    postFlowNesting = post.flowNesting;
    if (Failed(RegisterEngineStrings(image))) DebugPrint("Setup: running without its own strings\n");
    ScopeExit unregisterStrings(UnregisterEngineStrings);

    RETURN_IF_FAILED(LocateHiiProtocols());
    ScreenCreateBuffers();
    if (const Status status = FindSetupData(image); Failed(status)) return SetupEngineCleanup(status);
    RETURN_IF_FAILED(VariableCacheReload());

    HookCallAll(hook::kStartupDone);
    SetPostState(PostState::Start);
    RETURN_IF_FAILED(Publish(post));
    unregisterStrings.Dismiss();
    return Status::Success;
}

Status SetupEngineCleanup(Status status) {
    CloseTextApplication();
    CloseAllRefreshEvents();
    CallbackAllControls(CallbackAction::FormClose);
    VariableCacheFree();
    FreeParseTables();
    FreeGlyphWidthCache();
    ResetConsole();
    return status;
}

}  // namespace ovani
