/*
 * Turns the stored flow number into action through one table: a row may open a setup page, run a
 * callback, skip the wait for keys or keep POST in setup. RunBootFlow applies the row before the
 * wait and, for a flow asked for during it, again afterwards; BootFlowAfterBoot reads the same
 * table once booting has failed. Both act by setting fields of PostFlow() and by their status,
 * which the POST flow interprets. ApplyOsIndications feeds the table by storing BootToSetup when
 * the operating system has asked for firmware setup.
 */
#include "post/flow/boot_flows.h"

#include <optional>

#include "engine/core/events.h"
#include "engine/forms/tables.h"
#include "engine/post_state.h"
#include "platform/base/variables.h"
#include "post/boot/launcher.h"
#include "post/flow/post_keys.h"
#include "post/screen/boot_graphics_table.h"
#include "post/screen/post_screen.h"
#include "post/security/passwords.h"

namespace ovani {
namespace {

constexpr char16_t kOsIndicationsName[] = u"OsIndications";
constexpr char16_t kOsIndicationsSupportedName[] = u"OsIndicationsSupported";
constexpr Guid kShellFile = MakeGuid("C57AD6B7-0515-40A8-9D21-551652854E37");
constexpr Guid kRemovableTriedEvent = MakeGuid("06449BC5-4494-4F8C-8773-1D2464C0E7EC");
constexpr char16_t kRemovableBootFile[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// A formsetClass of 0 means that the row has no page. openPage matters to RunBootFlow alone:
// BootFlowAfterBoot opens the page of a non-zero class without looking at it.
struct BootFlowRow {
    BootFlow id;
    uint16_t formsetClass = 0;
    uint16_t subclass = 0;
    uint16_t formId = 0;
    bool openPage = false;
    bool returnStatus = true;          // else Unsupported: POST keeps returning to setup
    bool afterBootNotStarted = false;  // else Unsupported
    bool removableThenShell = false;
    bool noWait = false;
    Status (*callback)() = nullptr;
};

// Asks for the boot menu by way of the setup request; DecideSetup recognises it by the BootMenu
// state. With a user password alone, or with both passwords and user access, nothing is requested
// and the answer is still Success, so POST goes on as usual.
Status RequestBootMenu() {
    const uint32_t present = PasswordsPresent();
    if (present == kUserPasswordSet) return Status::Success;
    if (present == (kUserPasswordSet | kAdministratorPasswordSet) && CurrentAccessLevel() == AccessLevel::User) {
        return Status::Success;
    }
    SetPostState(PostState::BootMenu);
    PostFlow().enterSetupRequest = true;
    return Status::Success;
}

Status BootChosenHotKeyOption() {
    const std::optional<uint16_t> option = ChosenHotKeyOption();
    if (!option) return Status::NotFound;
    return BootOptionByNumber(*option);
}

// ReconcileStoredFlow may have set the request back to Normal. Putting PostOnly there again is
// what makes TryBootOrder end the flow after its first attempt.
Status RequestPostOnly() {
    PostFlow().bootFlowRequest = BootFlow::PostOnly;
    return Status::Success;
}

constexpr uint16_t kMainClass = 1;
constexpr uint16_t kMainForm = 0x2714;

constexpr BootFlowRow kBootFlows[] = {
    {.id = BootFlow::Normal},
    {.id = BootFlow::FlashUpdate, .formsetClass = kMainClass, .formId = kMainForm, .openPage = true},
    {.id = BootFlow::FlashUpdateAgain, .formsetClass = kMainClass, .formId = kMainForm, .openPage = true},
    {.id = BootFlow::RemovableThenShell,
     .formsetClass = 0xF00C,
     .formId = 1,
     .openPage = true,
     .returnStatus = false,
     .removableThenShell = true},
    {.id = BootFlow::SecurityPage, .formsetClass = 0x40, .formId = 1, .openPage = true, .removableThenShell = true},
    {.id = BootFlow::HealthPage, .formsetClass = 0x79, .formId = 1, .openPage = true, .removableThenShell = true},
    {.id = BootFlow::BootToSetup,
     .formsetClass = kMainClass,
     .formId = kMainForm,
     .openPage = true,
     .removableThenShell = true},
    {.id = BootFlow::OemLogo, .callback = ShowOemBootLogo},
    {.id = BootFlow::HotKeyOption, .callback = BootChosenHotKeyOption},
    {.id = BootFlow::BootMenu, .callback = RequestBootMenu},
    {.id = BootFlow::Recovery},
    {.id = BootFlow::NoWait, .afterBootNotStarted = true, .noWait = true},
    {.id = BootFlow::PostOnly, .removableThenShell = true, .noWait = true, .callback = RequestPostOnly},
};

const BootFlowRow* FindRow() {
    const BootFlow id = StoredBootFlow();
    for (const BootFlowRow& row : kBootFlows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Class, subclass and form must all match, and the first such page wins. Without a match neither
// the start page nor the setup request changes.
void OpenBootFlowPage(const BootFlowRow& row) {
    for (const PageRecord& page : Tables().pages) {
        const FormsetInfoRecord& info = Tables().FormsetOf(page);
        if (info.formsetClass != row.formsetClass || info.subclass != row.subclass || page.formId != row.formId) {
            continue;
        }
        PostFlow().enterSetupRequest = true;
        StartPageIndex = page.index;
        return;
    }
}

}  // namespace

BootFlow StoredBootFlowVariable() {
    return static_cast<BootFlow>(ReadVariableAs<uint32_t>(kBootFlowName, kBootFlowGuid).value_or(0));
}

BootFlow StoredBootFlow() {
    const uint32_t tpm = ReadVariableAs<uint32_t>(kTpmBootFlowName, kTpmBootFlowGuid).value_or(0);
    // WriteBootFlow leaves "TPMBootFlow" alone, so a non-zero value there keeps winning even after
    // "BootFlow" is set back to Normal.
    return tpm != 0 ? static_cast<BootFlow>(tpm) : StoredBootFlowVariable();
}

Status WriteBootFlow(BootFlow flow) {
    const auto value = static_cast<uint32_t>(flow);
    return WriteVariable(kBootFlowName, kBootFlowGuid, efi::kVariableBootServiceAccess, BytesOf(value));
}

Status RunBootFlow() {
    const BootFlowRow* row = FindRow();
    if (!row) return Status::Success;
    const Status status = row->callback ? row->callback() : Status::Success;
    if (row->openPage && row->formsetClass != 0) OpenBootFlowPage(*row);
    // noWait outranks the callback's status and drops a setup request made so far. Otherwise a row
    // with returnStatus false answers Unsupported: RemovableThenShell opens form 1 of class
    // 0xF00C, and RunUntilWaitEnds then sets stayInSetup and waits without a limit.
    if (!row->noWait) return row->returnStatus ? status : Status::Unsupported;
    PostFlow().enterSetupRequest = false;
    return Status::NotStarted;
}

Status BootFlowAfterBoot() {
    const BootFlowRow* row = FindRow();
    if (!row) return Status::Success;
    if (row->formsetClass != 0) {
        OpenBootFlowPage(*row);
        return Status::NotStarted;
    }
    const Status result = row->afterBootNotStarted ? Status::NotStarted : Status::Unsupported;
    // The result is settled before the launches, and the second one runs whatever the first
    // returned, with the event signalled between them.
    if (row->removableThenShell) {
        static_cast<void>(LaunchFirstFoundFile(kRemovableBootFile));
        SignalGuidEvent(kRemovableTriedEvent);
        static_cast<void>(LaunchFvFile(kShellFile));
    }
    return result;
}

void PrepareBootFlow() {
    ResetPostText();
    static_cast<void>(ApplyOsIndications());
}

Status ApplyOsIndications() {
    // Other drivers may announce support of their own; only ours is added.
    uint64_t supported = ReadVariableAs<uint64_t>(kOsIndicationsSupportedName, efi::kGlobalVariableGuid).value_or(0);
    supported |= kBootToFirmwareUi;
    RETURN_IF_FAILED(
        WriteVariable(kOsIndicationsSupportedName, efi::kGlobalVariableGuid, efi::kVariableBsRt, BytesOf(supported)));
    Bytes data;
    uint32_t attributes = 0;
    const Status read = ReadVariable(kOsIndicationsName, efi::kGlobalVariableGuid, data, &attributes);
    if (read == Status::NotFound) {
        const uint64_t none = 0;
        return WriteVariable(kOsIndicationsName, efi::kGlobalVariableGuid, efi::kVariableNvBsRt, BytesOf(none));
    }
    // A value of another size is left as it is, and the status of the read goes back to the
    // caller.
    if (Failed(read) || data.size() != sizeof(uint64_t)) return read;
    uint64_t indications = ReadAt<uint64_t>(data).value_or(0);
    if ((indications & kBootToFirmwareUi) == 0) return Status::Success;
    // The flow is stored before the request bit is cleared: if that write fails, the request stays
    // for the next boot. The other bits survive, so 0x5 becomes 0x4.
    RETURN_IF_FAILED(WriteBootFlow(BootFlow::BootToSetup));
    indications &= ~kBootToFirmwareUi;
    return WriteVariable(kOsIndicationsName, efi::kGlobalVariableGuid, attributes, BytesOf(indications));
}

void CancelPostTimer() {
    if (!PostFlow().pendingSetupTimer) return;
    PostFlow().pendingSetupTimer.Cancel();
    PostFlow().pendingSetupTimer.Close();
}

}  // namespace ovani
