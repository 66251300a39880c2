// What the two charts of a fan curve share: the scale between a curve and its pixels, and the line through its points.
#pragma once

#include "include/protocols/fan_curve_table.h"
#include "kit2d/color.h"

namespace ovani {

namespace kit2d {
class Canvas;
}

inline constexpr int kFullDuty = 255;

// Both round to the nearest.
constexpr int DutyOfPercent(int percent) { return (percent * kFullDuty + 50) / 100; }
constexpr int PercentOfDuty(int duty) { return (duty * 100 + kFullDuty / 2) / kFullDuty; }

// An area of pixels that spans 0 to 100 degrees from left to right, and 0 to 100 percent from bottom to top.
struct FanChartScale {
    int width = 0;
    int height = 0;

    int XOf(int degrees) const;
    int DegreesAt(int x) const;
    int YOf(int percent) const;
    int PercentAt(int y) const;

    FanCurve CurveToChartPixels(const FanCurve& curve) const;
    FanCurve ChartPixelsToCurve(const FanCurve& pixels) const;
    // Converts the curves of all five profiles.
    FanCurveRecord RecordToChartPixels(FanCurveRecord record) const;
};

// How the line reaches the first point from the chart's lower left corner.
enum class CurveStart { Running, Stopped };

// Where a chart lies in its view.
struct FanChartArea {
    int originX = 0;
    int originY = 0;
    FanChartScale scale{};

    // The line stays level after the last point.
    void DrawCurve(kit2d::Canvas& canvas, const FanCurve& pixels, kit2d::Color color,
                   CurveStart start = CurveStart::Running) const;
};

}  // namespace ovani
