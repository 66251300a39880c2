#include "post/controls/marked_control_actions.h"

#include "engine/forms/records.h"
#include "engine/questions/callbacks.h"
#include "engine/text/style.h"
#include "engine/ui/application_host.h"
#include "engine/ui/messages.h"
#include "engine/variables/save.h"
#include "post/boot/entries.h"
#include "post/boot/launcher.h"
#include "post/devices/driver_health.h"
#include "post/flow/flow_state.h"

namespace ovani {
namespace {

// Nothing is started while a change waits for a reset: the user is offered that reset instead.
bool ResetComesFirst() {
    if (!Changes().resetRequired) return false;
    const bool saved = SaveAndReset();
    if (UiApplicationHost* application = CurrentUiApplication()) application->SetExit(saved);
    return true;
}

void BootNow(uint16_t position) {
    if (ResetComesFirst() || PostFlow().stayInSetup) return;
    ScreenClearConsole(kHighlightAttribute);
    BootEntryByPosition(position);
    InitTextStyle();
}

bool LaunchProgram(const SpecialControlEntry& entry) {
    if (!entry.launchesVolumeFile && !entry.launchesPath) return false;
    if (ResetComesFirst()) return true;
    if (PostFlow().stayInSetup) return false;

    ScreenSnapshot setupScreen = ScreenSnapshotSave();
    ScreenClearConsole(kHighlightAttribute);
    const bool launched = (entry.launchesVolumeFile && Succeeded(LaunchFvFile(entry.guid))) ||
                          (entry.launchesPath && LaunchFromPathList(entry.paths));
    InitTextStyle();
    if (!launched) {
        ScreenSnapshotRestore(std::move(setupScreen));
        ShowMessageBox(msg::kShellBlocked, BoxType::Ok);
    }
    return launched;
}

void EditLegacyGroup(uint16_t n) {
    SelectLegacyGroup(n);
    if (const LoadOptionEntry* group = CurrentLegacyGroup()) {
        VariableFieldSet(var::kBootOverride, 0, BytesOf(static_cast<uint16_t>(group->legacyDevices.size())));
    }
}

}  // namespace

SpecialActionHandlers& SpecialActions() {
    static SpecialActionHandlers handlers;
    return handlers;
}

bool LaunchFromPathList(std::u16string_view paths) {
    while (!paths.empty()) {
        const std::u16string_view path = paths.substr(0, paths.find(u'|'));
        if (!path.empty() && Succeeded(LaunchFirstFoundFile(path))) return true;
        paths.remove_prefix(std::min(path.size() + 1, paths.size()));
    }
    return false;
}

void PrepareSpecialControlTarget(ControlRecord& control, const SpecialControlTest& special) {
    switch (special.entry->kind) {
        case SpecialKind::FormCallback:
            CallSpecialControlCallback(control.handle, special.id, *special.entry);
            break;
        case SpecialKind::LegacyGroup:
            EditLegacyGroup(special.id);
            break;
        case SpecialKind::DriveSecurity:
            if (SpecialActions().selectSecurityDrive) SpecialActions().selectSecurityDrive(special.id);
            break;
        case SpecialKind::DriverHealth:
            SetDriverHealthControllerCount(special.id);
            break;
        case SpecialKind::ControllerHealth:
            ProcessControllerHealth(control, special.id);
            break;
        default:
            break;
    }
}

bool RunSpecialControlAction(ControlRecord& control) {
    const SpecialControlTest special = FindSpecialControlTest(control);
    if (!special.entry) return false;
    if (!special.entry->hasKind) return LaunchProgram(*special.entry);

    switch (special.entry->kind) {
        case SpecialKind::BootNow:
            BootNow(special.id);
            return true;
        case SpecialKind::ExitAction:
            if (SpecialActions().runExitAction) SpecialActions().runExitAction(special.id);
            return true;
        default:
            PrepareSpecialControlTarget(control, special);
            return false;
    }
}

}  // namespace ovani
