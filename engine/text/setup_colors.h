// The colour scheme of the text-mode screens. An attribute is a foreground ORed with a background.
#pragma once

#include "engine/text/attribute.h"

namespace ovani {

/// Filled in by HookGetColors. The members stand in the order in which the hook numbers them, from 1 to 15.
struct SetupColors {
    TextAttribute background = paper::kLightGray;
    TextAttribute foreground = ink::kDarkGray;
    TextAttribute secondaryBackground = paper::kLightGray;
    TextAttribute secondaryForeground = ink::kBlue;
    TextAttribute selectedBackground = paper::kLightGray;
    TextAttribute selectedForeground = ink::kWhite;
    TextAttribute controlBackground = paper::kLightGray;
    TextAttribute controlForeground = ink::kBlue;
    TextAttribute labelBackground = paper::kLightGray;
    TextAttribute focusedLabelForeground = ink::kWhite;
    TextAttribute labelForeground = ink::kBlue;
    TextAttribute editBackground = paper::kBlue;
    TextAttribute editForeground = ink::kWhite;
    TextAttribute popupForeground = ink::kWhite;
    TextAttribute popupBackground = paper::kBlue;
};

/// The function of the colour hook: the standard scheme.
inline void GetSetupColors(SetupColors& colors) { colors = {}; }

}  // namespace ovani
