// The look of the whole setup: dark, one accent colour, and a focus that cannot be missed. Pages take their colours,
// text sizes and common styles from here and add little but geometry.
#pragma once

#include <cstdint>

#include "setupui/theme/artwork.h"
#include "setupui/tree/style.h"

namespace ovani::theme {

inline constexpr uint32_t kAccent = 0xFF1CECFE;
inline constexpr uint32_t kAccentFill = 0xFF0B6B7A;  // under white text that has the focus
inline constexpr uint32_t kFocusBand = 0xFF0D4653;   // behind a whole row that has the focus
inline constexpr uint32_t kHoverBand = 0xFF1A2836;

inline constexpr uint32_t kBrightText = 0xFFFFFFFF;
inline constexpr uint32_t kText = 0xFFDFE7EE;
inline constexpr uint32_t kMutedText = 0xFF93A4B5;
inline constexpr uint32_t kDisabledText = 0xFF5F6E7D;
inline constexpr uint32_t kWarning = 0xFFFFC24B;
inline constexpr uint32_t kDanger = 0xFFFF5C6C;

inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kBackground = 0xFF0A1017;  // under the backdrop, and inside fields
inline constexpr uint32_t kPanel = 0xFF101923;
inline constexpr uint32_t kRaisedPanel = 0xFF16222F;  // dialogs and popups
inline constexpr uint32_t kButtonFace = 0xFF1D2C3B;
inline constexpr uint32_t kRule = 0xFF243342;     // lines between areas
inline constexpr uint32_t kOutline = 0xFF566E88;  // of fields and buttons
inline constexpr uint32_t kShade = 0xB0000000;    // over the page behind a dialog
/// Paints nothing. Unlike 0, it does replace the colour of another state.
inline constexpr uint32_t kClear = 0x00010101;

inline constexpr int kSmallSize = 12;
inline constexpr int kCompactSize = 13;
inline constexpr int kBodySize = 14;
inline constexpr int kRowSize = 15;
inline constexpr int kHeadingSize = 16;
inline constexpr int kTitleSize = 18;
inline constexpr int kFigureSize = 24;

/// Values of Attribute::TextAlign and Attribute::TextAlignY.
inline constexpr int kAlignStart = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignEnd = 2;

// Page roots. One with an opaque background hides all other pages while it is in front.
extern const Style kOpaquePage;

// State images without a picture: plain rectangles. The shade is for the full screen behind a dialog.
extern const Style kPanelArea;
extern const Style kRaisedArea;
extern const Style kRuleLine;
extern const Style kAccentLine;
extern const Style kShadeArea;

// State images with a picture.
extern const Style kBackdrop;
extern const Style kMakerLogo;
extern const Style kDivider;

// Labels. They wrap and grow downwards, from the height of their box if it has one.
extern const Style kTitle;
extern const Style kHeading;  // in the accent colour
extern const Style kBodyText;
extern const Style kNote;  // small and muted

extern const Style kButton;        // framed, as in dialogs
extern const Style kFlatButton;    // text only, as in the bottom bar
extern const Style kHeaderButton;  // as wide as its text and its Attribute::Icon
extern const Style kClock;
extern const Style kEditBox;
extern const Style kDropDown;
extern const Style kOptionList;
extern const Style kSwitch;
extern const Style kDateTimeEditor;
extern const Style kSeparator;  // for a shape control

}  // namespace ovani::theme
