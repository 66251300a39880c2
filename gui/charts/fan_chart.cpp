#include "gui/charts/fan_chart.h"

#include "kit2d/canvas.h"

namespace ovani {
namespace {

constexpr int kFullScale = 100;  // degrees and percent alike
constexpr float kLineWidth = 2;

// value x numerator / denominator, to the nearest.
int Rescale(int value, int numerator, int denominator) {
    return denominator > 0 ? (2 * value * numerator + denominator) / (2 * denominator) : 0;
}

}  // namespace

int FanChartScale::XOf(int degrees) const { return Rescale(degrees, width, kFullScale); }
int FanChartScale::DegreesAt(int x) const { return Rescale(x, kFullScale, width); }
int FanChartScale::YOf(int percent) const { return Rescale(kFullScale - percent, height, kFullScale); }
int FanChartScale::PercentAt(int y) const { return Rescale(height - y, kFullScale, height); }

FanCurve FanChartScale::CurveToChartPixels(const FanCurve& curve) const {
    FanCurve pixels;
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        pixels.x[i] = XOf(curve.x[i]);
        pixels.y[i] = YOf(PercentOfDuty(curve.y[i]));
    }
    return pixels;
}

FanCurve FanChartScale::ChartPixelsToCurve(const FanCurve& pixels) const {
    FanCurve curve;
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        curve.x[i] = DegreesAt(pixels.x[i]);
        curve.y[i] = DutyOfPercent(PercentAt(pixels.y[i]));
    }
    return curve;
}

FanCurveRecord FanChartScale::RecordToChartPixels(FanCurveRecord record) const {
    for (FanCurve* curve : {&record.standard, &record.turbo, &record.silent, &record.fullSpeed, &record.manual}) {
        *curve = CurveToChartPixels(*curve);
    }
    return record;
}

void FanChartArea::DrawCurve(kit2d::Canvas& canvas, const FanCurve& pixels, kit2d::Color color,
                             CurveStart start) const {
    std::vector<kit2d::Point> line;
    const auto add = [&](int x, int y) {
        const kit2d::Point point{static_cast<float>(originX + x), static_cast<float>(originY + y)};
        if (line.empty() || line.back() != point) line.push_back(point);
    };
    add(0, scale.height);
    if (start == CurveStart::Stopped) {
        add(pixels.x.front(), scale.height);
    } else {
        add(0, pixels.y.front());
    }
    for (size_t i = 0; i < kFanCurvePoints; ++i) add(pixels.x[i], pixels.y[i]);
    add(scale.width, pixels.y.back());
    canvas.DrawPolyline(line, {.color = color, .strokeWidth = kLineWidth, .antiAlias = true});
}

}  // namespace ovani
