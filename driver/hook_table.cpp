#include "driver/hook_table.h"

#include "engine/input/key_map.h"
#include "engine/text/setup_colors.h"
#include "engine/variables/save.h"
#include "post/devices/names.h"
#include "post/flow/boot_flows.h"
#include "post/flow/boot_popup.h"
#include "post/flow/page_overrides.h"
#include "post/flow/post_flow.h"
#include "post/flow/post_keys.h"
#include "post/platform/boot_hooks.h"
#include "post/platform/platform_values.h"
#include "post/platform/post_hooks.h"
#include "post/platform/secure_vars.h"
#include "post/platform/setup_utility.h"
#include "post/screen/logo.h"
#include "post/security/drive_security.h"
#include "post/security/passwords.h"
#include "setupui/questions/engine_date_time.h"

namespace ovani {
namespace {

// In the order of the hooks' numbers. The functions of a hook run in the order in which they stand.
constexpr HookEntry kHookTable[] = {
    Register<DrawPostLogoAndPrompt, DrawPostPromptImage, HidePostPromptText, ResetIfRequested, SignalConsoleReadyGroup,
             HidePostPromptImage>(hook::kDrawPostLogo),
    Register<CheckUserPasswordHook, RegisterHddSecurityNotify>(hook::kPasswordAtPost),
    Register<CheckPasswordOnSetupEntry, DecorateBootOptionNames, CallPlatformSetupEntryHook>(hook::kSetupEntry),
    Register<>(hook::kBeforeDefaultBoot),
    Register<PrepareBootFlow, InstallSetupStatusProtocol>(hook::kStartupDone),
    Register<>(hook::kPostFlowStart),
    Register<MapKeyToControlAction>(hook::kMapKeyToAction),
    Register<CheckPostHotKeys, CallPlatformKeyHook>(hook::kPollPostKeys),
    Register<SelectVideoMode, ClearLegacyRegion>(hook::kBeforeLegacyBoot),
    Register<RepeatLegacyBootForGroup>(hook::kAfterLegacyBoot),
    Register<CancelPostTimer, SelectVideoMode, CopyTablesToLegacyRegion, CallPlatformBootHook,
             BootWindowsBootManagerDirect>(hook::kBeforeImageStart),
    Register<CallPlatformBootReturnHook>(hook::kAfterImageReturn),
    Register<CountSetupUpdates>(hook::kVariablesSaved),
    Register<UpdateSecureVarPresent, PublishTpmStateToSetup>(hook::kDefaultsApplied),
    Register<WaitForKeyOrTick>(hook::kPostWaitStep),
    Register<>(hook::kSpare1),
    Register<>(hook::kSpare2),
    Register<>(hook::kSpare3),
    Register<>(hook::kSpare4),
    Register<PasswordScramble>(hook::kEncodePassword),
    Register<GetSetupColors>(hook::kGetColors),
    Register<>(hook::kUnhandledEditKey),
    Register<>(hook::kUserDefaultsRestored),
    Register<>(hook::kDefaultsBuilt),
    Register<UpdateSecureVarPresent>(hook::kChangesDiscarded),
    Register<>(hook::kVariableFieldSet),
    Register<ShowBootMenuPopup>(hook::kShowBootPopup),
    Register<BootPopupHook>(hook::kBootMenuChoice),
    Register<RunSaveChangesHook>(hook::kLoadDefaults),
    Register<ClearCmosFlagBeforeReset, DisableDriveSettingsPreservation, ReadCpuSetupBeforeReset>(hook::kBeforeReset),
    Register<MapMouseEventToAction>(hook::kMapMouseToAction),
    Register<>(hook::kBeforeBootEntry),
    Register<>(hook::kAfterSignOn),
    Register<ApplyPageTableOverrides, PatchDateTimeMethods, BindCpuSetupVariable800F00, BindCpuSetupVariable810F00,
             BindCpuSetupVariable870F00>(hook::kSetupDataReady),
    Register<SignalConsoleReadyGroup>(hook::kPostTextScreenReady),
    Register<>(hook::kSpare5),
    Register<>(hook::kPostLogoDismissed),
    Register<InstallSetupUtilityProtocol, ApplyCsmPolicy>(hook::kSetupStart),
    Register<>(hook::kSpare6),
};

constexpr bool ListsEveryHookOnce() {
    auto expected = static_cast<uint32_t>(hook::kDrawPostLogo.id);
    for (const HookEntry& entry : kHookTable) {
        if (entry.id != HookId{expected++}) return false;
    }
    return HookId{expected - 1} == hook::kSpare6.id;
}
static_assert(ListsEveryHookOnce());

}  // namespace

std::span<const HookEntry> HookTable() { return kHookTable; }

}  // namespace ovani
