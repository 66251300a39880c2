// Finds a control as a user would, for probes that work the engine without a screen.
#pragma once

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "platform/base/strings.h"

namespace ovani {

inline const ControlRecord* FindControl(std::u16string_view prompt) {
    for (const PageRecord& page : Tables().pages) {
        for (const ControlRecord& control : page.controls) {
            if (control.handle && Trim(GetString(control.handle, control.prompt)) == prompt) return &control;
        }
    }
    return nullptr;
}

}  // namespace ovani
