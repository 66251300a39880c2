// The text mode of the setup screens, and the layout values that follow from it.
#pragma once

#include "engine/text/screen.h"

namespace ovani {

/// From a frame's left edge to its controls.
inline constexpr int kControlIndent = 2;
inline constexpr int kEditIndent = 2;

inline bool IsWideTextStyle() { return ScreenColumns() == kMaxScreenColumns; }

/// From a control's left edge to its value.
inline int ValueColumn() { return IsWideTextStyle() ? 37 : 24; }

inline Status InitTextStyle() { return ScreenSelectTextMode(); }

}  // namespace ovani
