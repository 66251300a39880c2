#include "driver/driver.h"

#include "build_settings.h"
#include "driver/hook_table.h"
#include "driver/setup_features.h"
#include "engine/boot_order/load_options.h"
#include "engine/browser/hosts.h"
#include "engine/core/startup.h"
#include "engine/post_state.h"
#include "engine/text_setup/services.h"
#include "gui/controls/edit_box.h"
#include "post/boot/entries.h"
#include "post/boot/launcher.h"
#include "post/boxes/boxes.h"
#include "post/boxes/setup_ui.h"
#include "post/controls/marked_control_actions.h"
#include "post/flow/boot_popup.h"
#include "post/flow/flow_state.h"
#include "post/flow/post_flow.h"
#include "post/flow/post_keys.h"
#include "post/platform/setup_utility.h"
#include "post/screen/boot_graphics_table.h"
#include "post/screen/logo.h"
#include "post/screen/post_screen.h"
#include "post/security/drive_security.h"
#include "setupui/dialogs/edit_dialog.h"
#include "setupui/profiles/user_profile.h"
#include "setupui/session/features.h"

namespace ovani {
namespace {

Status PostAttributeSet(uint8_t attribute) {
    PostFlow().messageAttribute = attribute;
    return Status::Success;
}

Status PostAttributeGet(uint8_t* attribute) {
    if (attribute) *attribute = PostFlow().messageAttribute;
    return Status::Success;
}

// Not constant: the graphical setup exchanges some operations while it runs.
PostServicesProtocol postServices{
    .RunPostFlow = RunPostFlow,
    .PostMessageShow = PostMessageShow,
    .PostMessageShowRaw = PostMessageShowRaw,
    .PostStringImageShow = PostStringImageShow,
    .PostMessageBox = ForwardPostMessageBox,
    .PostScreenRestore = PostScreenRestore,
    .PostCursorSet = PostCursorSet,
    .PostCursorGet = PostCursorGet,
    .PostProgressInit = ForwardPostProgressInit,
    .PostProgressStep = ForwardPostProgressStep,
    .PostStateGet = CurrentPostState,
    .PostInfoBox = ForwardPostInfoBox,
    .PostAttributeSet = PostAttributeSet,
    .PostMenu = ForwardPostMenu,
    .PostMessageBoxEx = ForwardPostMessageBoxEx,
    .PostProgressBox = ForwardPostProgressBox,
    .PostAttributeGet = PostAttributeGet,
    .PostEditBox = ForwardPostEditBox,
};

Status InvalidateBootLogo() {
    MarkBgrtNotDisplayed();
    return Status::Success;
}

BootLogoInvalidateProtocol bootLogo{.InvalidateBootLogo = InvalidateBootLogo};

// What the browser and the launcher need of the POST screen.
class PostScreenHosts final : public PostHost, public LaunchHost {
public:
    void EnsureSignOn() override { ovani::EnsureSignOn(); }
    void UpdateVersionStrings() override { UpdateVersionStringPerLanguage(); }
    void StopHotKeyTimer() override { CloseHotKeyPollTimer(); }
    bool& EnterSetupRequest() override { return PostFlow().enterSetupRequest; }

    void FreezeSecurityDrives() override { ovani::FreezeSecurityDrives(); }
    void RemoveBootGraphicsTable() override { ovani::RemoveBootGraphicsTable(); }
    void MarkBgrtNotDisplayed() override { ovani::MarkBgrtNotDisplayed(); }
    void RestorePostGraphicsMode() override {
        const ScreenSize size = PostGraphicsSize();
        if (size.width != 0 && CurrentScreenSize() != size)
            static_cast<void>(SetClosestGopMode(size.width, size.height));
    }
};

PostScreenHosts postHosts;

void SelectSecurityDrive(uint16_t drive) {
    static_cast<void>(UpdateDriveSecurityVariable(drive));
    RefreshDriveSecurityPage();
}

std::optional<std::u16string> SecurityDriveName(uint16_t drive) {
    const SecurityDrive* found = GetSecurityDrive(drive);
    if (!found) return std::nullopt;
    return found->label;
}

// The drive-password questions of the drive page: the user's at `userPassword`, the master's after it.
HddPasswordControl DrivePasswordKind(const ControlRecord& control) {
    return control.valueOffset == offsetof(DriveSecurityStatus, userPassword) ? HddPasswordControl::User
                                                                              : HddPasswordControl::Master;
}

bool DrivePasswordSet(const ControlRecord& control) {
    return Succeeded(VerifyDrivePassword(DrivePasswordKind(control) == HddPasswordControl::User, {}, false));
}

Status CheckDrivePassword(const ControlRecord& control, std::u16string_view password) {
    return VerifyDrivePassword(DrivePasswordKind(control) == HddPasswordControl::User, password, true);
}

Status SetControlDrivePassword(const ControlRecord& control, std::u16string_view password) {
    return SetDrivePassword(CurrentSecurityDrive(), password, DrivePasswordKind(control));
}

// What the engine's text-mode setup needs of the boot manager and of drive security.
void BindTextSetup() {
    TextSetupServices& services = TextSetup();
    services.adjacentLegacyDevice = GetAdjacentLegacyDevice;
    services.runSpecialControlAction = RunSpecialControlAction;
    services.drivePasswordSet = DrivePasswordSet;
    services.checkDrivePassword = CheckDrivePassword;
    services.setDrivePassword = SetControlDrivePassword;
    services.refreshDriveSecurityPage = RefreshDriveSecurityPage;
}

// The same for the graphical setup's password dialog.
void BindDrivePasswords(SetupFeatures& features) {
    features.drivePasswordSet = DrivePasswordSet;
    features.verifyDrivePassword = [](const ControlRecord& control, std::u16string_view password) {
        return Succeeded(CheckDrivePassword(control, password));
    };
    features.setDrivePassword = [](const ControlRecord& control, std::u16string_view password) {
        const Status status = SetControlDrivePassword(control, password);
        RefreshDriveSecurityPage();
        return status;
    };
}

// The driver is unloaded after this: no notify function, timer or protocol of it may stay behind. With the consoles
// there already the sign-on ran inside the start, so what it armed goes too.
void WithdrawPost() {
    UnregisterConsoleNotifies();
    CloseHotKeyPollTimer();
    UnregisterHddSecurityNotify();
    UninstallSetupStatusProtocol();
}

// The members of the setup utility protocol through which other drivers reach the graphical setup's pages.
void BindSetupUtility() {
    BindSetupUtilityGraphics(
        {.editBoxState = GetEditBoxState, .showEditBox = ShowEditBox, .launchUserProfile = LaunchUserProfile});
}

}  // namespace

Status StartDriver(efi::Handle image) {
    SetHookTable(HookTable());
    BindGraphicalSetup();
    BindSetupUtility();
    Hosts().post = &postHosts;
    SetLaunchHost(&postHosts);
    SpecialActions().selectSecurityDrive = SelectSecurityDrive;
    Features().securityDriveName = SecurityDriveName;
    Features().prepareBootMenu = [] { static_cast<void>(BuildBootPopupList()); };
    BindTextSetup();
    BindDrivePasswords(Features());
    FilterHiddenOptions() = settings::kFilterHiddenOptions;
    return SetupEngineEntry(image, {.services = postServices,
                                    .bootLogo = bootLogo,
                                    .registerConsoleNotifies = RegisterConsoleNotifies,
                                    .withdraw = WithdrawPost,
                                    .flowNesting = PostFlowNesting});
}

}  // namespace ovani
