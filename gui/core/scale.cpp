/*
 * Holds one scale factor per axis, both 1 until SetScreenScale runs.
 */
#include "gui/core/scale.h"

namespace ovani {
namespace {

float horizontalScale = 1;
float verticalScale = 1;

}  // namespace

void SetScreenScale(int screenWidth, int screenHeight) {
    horizontalScale = static_cast<float>(screenWidth) / kDesignWidth;
    verticalScale = static_cast<float>(screenHeight) / kDesignHeight;
}

float HorizontalScale() { return horizontalScale; }
float VerticalScale() { return verticalScale; }

// On a screen 1920 wide the factor is 1.875, so 15 becomes 28.125 and then 28. A distance of -15
// gives -28, as the cast cuts toward zero.
int ScaleX(int distance) { return static_cast<int>(static_cast<float>(distance) * horizontalScale); }
int ScaleY(int distance) { return static_cast<int>(static_cast<float>(distance) * verticalScale); }

}  // namespace ovani
