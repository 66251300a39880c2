// What happens when a special control is activated.
#pragma once

#include <string_view>

#include "engine/questions/marked_controls.h"

namespace ovani {

/// In the text-mode setup. True when the control did its own work and the page is to be redrawn.
bool RunSpecialControlAction(ControlRecord& control);

/// The kinds that only prepare the page to which the control leads. The graphical setup shares these.
void PrepareSpecialControlTarget(ControlRecord& control, const SpecialControlTest& special);

/// Launches the first that works of paths separated by '|'.
bool LaunchFromPathList(std::u16string_view paths);

/// The two kinds that other modules carry out; the driver binds them.
struct SpecialActionHandlers {
    void (*runExitAction)(uint16_t id) = nullptr;
    /// Puts the security status of that drive into the engine's drive-security variable.
    void (*selectSecurityDrive)(uint16_t drive) = nullptr;
};

SpecialActionHandlers& SpecialActions();

}  // namespace ovani
