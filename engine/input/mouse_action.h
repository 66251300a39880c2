// A pointer event in the cells of the text screen.
#pragma once

#include <cstdint>

#include "engine/text/screen.h"

namespace ovani {

enum class MouseEvent : uint32_t { None = 0, RightClick = 1, LeftClick = 2, DoubleClick = 4, LeftDown = 6, LeftUp = 9 };

struct MouseAction {
    CellPosition cell;
    MouseEvent event = MouseEvent::None;
};

}  // namespace ovani
