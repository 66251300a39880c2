// What views pass to their owners and to one another.
#pragma once

#include <cstdint>

namespace ovani {

class CView;

// The position is relative to the view that first received the event; bubbling leaves it unchanged.
struct PointerEvent {
    int x = 0;
    int y = 0;
    CView* hit = nullptr;  // the view under the pointer, if any
};

// Posted by a widget to the nearest widget above it, which acts on it or passes it on.
enum class GuiEventCode : uint32_t {
    ChildResized = 3,
    MoveLeft = 0x9006,
    MoveRight = 0x9007,
    MoveUp = 0x9008,
    MoveDown = 0x9009,
    ScrollIntoView = 0x900C,  // make LastFocusedView visible
    Tab = 0x900D,
    CollapseAll = 0x900E,
    ExpandAll = 0x900F,
    PageUp = 0x9010,
    PageDown = 0x9011,
    Home = 0x9012,
    End = 0x9013,
    FocusGained = 0x10001,  // LastFocusedView is the child that holds the focus
    FocusLost = 0x10002,
    HoverEntered = 0x10003,
    HoverLeft = 0x10004,
    PopupClosed = 0x10009,
};

}  // namespace ovani
