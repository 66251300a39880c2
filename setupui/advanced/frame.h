// The Advanced-mode frame, the main screen of the setup: header, tab bar, the page on display, help line, hardware
// monitor and bottom bar.
#pragma once

#include <string_view>

#include "engine/forms/records.h"
#include "setupui/tree/item_node.h"

namespace ovani {

struct SetupFeatures;

/// The hardware monitor's column, which renews its read-outs by itself while setup otherwise rests.
inline constexpr Box kHardwareMonitorBox{844, 80, 180, 608};

void BindAdvancedMode(SetupFeatures& features);

/// Builds the frame and its tabs from the engine's pages.
void BuildAdvancedFrame();

/// Null until the frame is built.
ItemNode* AdvancedFrame();
ItemNode* AdvancedLedButton();
bool IsAdvancedFrameShown();

/// Makes the frame the current page and shows it as it was left.
void ShowAdvancedFrame();

/// F7: from the frame to the easy mode, or back.
void OnModeSwitchKey();

/// An empty text clears the line.
void SetHelpLine(std::u16string_view text);

}  // namespace ovani
