// Pages are designed for 1024 x 768. On any other screen, distances and font sizes are scaled by these factors.
#pragma once

namespace ovani {

inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

// CGuiRoot::Open calls this.
void SetScreenScale(int screenWidth, int screenHeight);

float HorizontalScale();
float VerticalScale();

// A designed distance in screen pixels, truncated.
int ScaleX(int distance);
int ScaleY(int distance);

}  // namespace ovani
