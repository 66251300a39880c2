#include "engine/ui/hot_input.h"

#include "engine/input/keys.h"
#include "engine/ui/action.h"
#include "engine/ui/application_host.h"

namespace ovani {

Status UiHotKey::HandleAction(UiAction& action) {
    if (!action.Key() || !KeyMatches(*action.Key(), key_)) return Status::Unsupported;
    Report(ui::Triggered{});
    action.ClearAction();
    return Status::Success;
}

Status UiHotClick::HandleAction(UiAction& action) {
    if (!action.Mouse() || !area_.Contains(action.Mouse()->cell)) return Status::Unsupported;
    const UiApplicationHost* application = CurrentUiApplication();
    if (!application || application->CurrentPageIsModal()) return Status::Unsupported;
    Report(ui::Triggered{});
    action.ClearAction();
    return Status::Success;
}

}  // namespace ovani
