// How a control tells its owner what the user did.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/controls/value.h"
#include "include/engine_action.h"

namespace ovani {

// What a control stands for. The toolkit only hands the pointer back.
class ItemDescriptor;

enum class ControlEvent : uint8_t {
    Key = 0,                  // `action`: a key that a page did not use, or (with `character`) a password keystroke
    Activate = 9,             // pressed, or `value` committed
    Back = 13,                // Esc, or a click outside a popup list
    Tick = 23,                // a page's refresh timer
    SuspendRefresh = 24,      // a date or time editor opened...
    ResumeRefresh = 25,       // ...and closed
    FocusGained = 26,         // buttons, and flow containers for their children
    FocusLost = 27,           // the same
    HoverEntered = 28,        // switches, and buttons with Attribute::ReportHover
    HoverLeft = 29,           // the same
    FocusedItemChanged = 30,  // `focusedItem`
    EditStarting = 31,        // an edit box is about to change its text
    NextField = 32,           // a label was clicked: the field after it should take the focus
};

struct ControlNotification {
    ControlEvent event;
    GuiValue value{};
    EngineAction action{};
    ItemDescriptor* focusedItem = nullptr;

    // The owner may write these two.
    char16_t character = 0;  // replace a password's character, or refuse it with 0
    bool handled = false;    // the key was used
};

inline ControlNotification HoverNotification(bool entered) {
    return {.event = entered ? ControlEvent::HoverEntered : ControlEvent::HoverLeft, .value = !entered};
}

// The owner may do anything here, such as run a dialog or destroy the page that holds the control.
using ControlNotify = std::function<void(ItemDescriptor* item, ControlNotification& notification)>;

}  // namespace ovani
