#include "post/flow/post_keys.h"

#include <utility>
#include "engine/core/hooks.h"
#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "include/protocols/setup_status.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "post/boot/hot_keys.h"
#include "post/flow/flow_state.h"
#include "post/screen/post_display.h"
#include "post/screen/post_screen.h"
#include "post/security/drive_security.h"
#include "post/security/passwords.h"
#include "strings/post.h"

namespace ovani {
namespace {

constexpr Guid kPasswordPolicyGuid = MakeGuid("0302CB4F-AF05-4A16-99A9-31ADCF870890");
constexpr uint16_t kScanDelete = 0x08;
constexpr uint16_t kScanF2 = 0x0C;
constexpr uint16_t kScanF8 = 0x12;

const void* passwordPolicy = nullptr;
bool bootMenuAnnounced = false;
efi::Handle setupStatusHandle = nullptr;

bool NoModifier(const KeyRecord& key) { return KeyShiftStateMatches(key.shiftState, 0); }

void HandleKey(const KeyRecord& key) {
    PostFlowState& flow = PostFlow();
    const bool setupKey = key.unicodeChar == 0 && (key.scanCode == kScanDelete || key.scanCode == kScanF2);
    if ((setupKey || (key.unicodeChar == u'.' && key.scanCode == 0)) && NoModifier(key)) {
        DebugPrint("POST: setup requested\n");
        flow.enterSetupRequest = true;
    } else if (key.unicodeChar == 0 && key.scanCode == kScanF8 && NoModifier(key)) {
        DebugPrint("POST: boot menu requested\n");
        if (!std::exchange(bootMenuAnnounced, true)) PostMessageShow(GetString(str::kEnteringBootMenu).c_str());
        flow.bootFlowRequest = BootFlow::BootMenu;
    } else if (key.unicodeChar == u'\t' && key.scanCode == 0 && LogoScreen() != QuietBoot::TextScreen) {
        DebugPrint("POST: text screen\n");
        LeaveLogoScreen();
        HookCallAll(hook::kPostLogoDismissed);
        ShowTextPostScreen();
    } else {
        for (const BootOptionHotKey& hotKey : BootOptionHotKeys()) {
            if (!KeyMatches(key, hotKey.key)) continue;
            flow.bootFlowRequest = BootFlow::HotKeyOption;
            ChosenHotKeyOption() = hotKey.bootOption;
            break;
        }
    }
}

bool RequestSet() { return PostFlow().enterSetupRequest || PostFlow().bootFlowRequest != BootFlow::Normal; }

Status GetSetupRequest(uint8_t* setupRequested, uint32_t* bootFlow) {
    CheckPostHotKeys();
    if (setupRequested) *setupRequested = PostFlow().enterSetupRequest ? 1 : 0;
    if (bootFlow) *bootFlow = static_cast<uint32_t>(PostFlow().bootFlowRequest);
    return RequestSet() ? Status::Success : Status::NotReady;
}

Status CloseHotKeyPoll() {
    CloseHotKeyPollTimer();
    return Status::Success;
}

SetupStatusProtocol setupStatus{
    .GetSetupRequest = GetSetupRequest,
    .CloseHotKeyPollTimer = CloseHotKeyPoll,
    .FreezeSecurityDrives = FreezeSecurityDrives,
};

}  // namespace

void CheckPostHotKeys() {
    // The keys typed into a prompt are the prompt's.
    if (!HasServices() || !System().conIn || IsPasswordPromptActive() || KeysAwaited()) return;
    while (!RequestSet()) {
        const std::optional<KeyRecord> key = ReadKeyDroppingRest();
        if (!key || key->IsEmpty()) return;
        HandleKey(*key);
    }
}

std::optional<uint16_t>& ChosenHotKeyOption() {
    static std::optional<uint16_t> option;
    return option;
}

Status InstallSetupStatusProtocol() {
    RETURN_IF_FAILED(InstallProtocol(setupStatusHandle, setupStatus));
    passwordPolicy = LocateProtocol(kPasswordPolicyGuid);
    return passwordPolicy ? Status::Success : Status::NotFound;
}

void UninstallSetupStatusProtocol() {
    if (!setupStatusHandle) return;
    if (Succeeded(UninstallProtocol(setupStatusHandle, setupStatus))) setupStatusHandle = nullptr;
}

const void* PasswordPolicy() { return passwordPolicy; }

}  // namespace ovani
