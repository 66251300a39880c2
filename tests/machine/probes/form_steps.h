// Finds a control as a user would, for probes that work the engine without a screen.
#pragma once

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "platform/base/strings.h"

namespace ovani {

/// A prompt such as "Commit Changes and Exit" stands on the pages of several drivers: `page` names the page's title.
inline const ControlRecord* FindControl(std::u16string_view prompt, std::u16string_view page = {}) {
    for (const PageRecord& each : Tables().pages) {
        if (!page.empty() && (!each.handle || Trim(GetString(each.handle, each.title)) != page)) continue;
        for (const ControlRecord& control : each.controls) {
            if (control.handle && Trim(GetString(control.handle, control.prompt)) == prompt) return &control;
        }
    }
    return nullptr;
}

}  // namespace ovani
