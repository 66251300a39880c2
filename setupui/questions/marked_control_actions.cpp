#include "setupui/questions/marked_control_actions.h"

#include "engine/questions/marked_controls.h"
#include "engine/ui/messages.h"
#include "engine/variables/cache.h"
#include "post/boot/launcher.h"
#include "post/controls/marked_control_actions.h"
#include "post/flow/flow_state.h"
#include "setupui/session/features.h"
#include "setupui/session/launch.h"
#include "setupui/tree/page_switch.h"

namespace ovani {
namespace {

constexpr uint16_t kListExitActions[] = {12, 13};

// Nothing starts while a change is waiting for a reset; the user is offered that reset instead.
bool AskForPendingReset() {
    if (Changes().resetRequired) Features().confirm(msg::kSaveAndReset, ConfirmAction::SaveAndReset);
    return Changes().resetRequired;
}

bool ActByKind(ControlRecord& control, const SpecialControlTest& special) {
    switch (special.entry->kind) {
        case SpecialKind::BootNow:
            if (!AskForPendingReset() && !PostFlow().stayInSetup) BootEntryFromSetup(special.id);
            return true;
        case SpecialKind::ExitAction:
            // These two open a list of their own over the page that they were chosen from.
            if (special.id == kListExitActions[0] || special.id == kListExitActions[1]) ShowCurrentPage();
            RunExitAction(special.id);
            return true;
        default:
            PrepareSpecialControlTarget(control, special);
            return false;
    }
}

bool LaunchProgram(const SpecialControlEntry& entry) {
    if (!entry.launchesVolumeFile && !entry.launchesPath) return false;
    if (AskForPendingReset()) return true;
    const bool hasPaths = entry.launchesPath && !entry.paths.empty();
    if (PostFlow().stayInSetup || (!entry.launchesVolumeFile && !hasPaths)) return false;

    const Status status = LaunchFromSetup([&] {
        const bool launched = (entry.launchesVolumeFile && !Failed(LaunchFvFile(entry.guid))) ||
                              (hasPaths && LaunchFromPathList(entry.paths));
        return launched ? Status::Success : Status::NotFound;
    });
    if (Failed(status)) Features().confirm(msg::kShellBlocked, ConfirmAction::Information);
    return true;
}

}  // namespace

bool HandleSpecialControl(ControlRecord& control) {
    const SpecialControlTest special = FindSpecialControlTest(control);
    if (!special.entry) return false;
    return special.entry->hasKind ? ActByKind(control, special) : LaunchProgram(*special.entry);
}

void RunExitAction(uint16_t id) {
    for (const ExitAction& action : Features().exitActions) {
        if (action.id == id) return action.handler();
    }
}

}  // namespace ovani
