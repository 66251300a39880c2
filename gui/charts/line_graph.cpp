#include "gui/charts/line_graph.h"

#include <algorithm>

#include "gui/controls/package_image.h"
#include "gui/image/image_cache.h"
#include "kit2d/canvas.h"
#include "kit2d/path.h"

namespace ovani {
namespace {

constexpr uint16_t kTrendFillImage = 1838;
constexpr Color kTrendLineColor = 0x77FFFFFF;

}  // namespace

void CLineGraph::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    if (const auto count = attributes.Find(Attribute::Width)) samples_.assign(std::max(*count, 0), 0);
    if (const auto record = attributes.Find<const FanCurveRecord*>(Attribute::FanCurve)) record_ = **record;
    if (const auto settings = attributes.Find<const GraphSettings*>(Attribute::GraphSettings)) settings_ = **settings;
    attributes.Read(Attribute::ChartOriginX, originX_);
    attributes.Read(Attribute::ChartOriginY, originY_);
    attributes.Read(Attribute::LineColor, lineColor_);
    GetView()->SetShowImage(true);
    GetView()->MarkDirty();
}

void CLineGraph::AddSample(uint16_t sample) {
    if (samples_.empty()) return;
    samples_.erase(samples_.begin());
    samples_.push_back(sample);
    GetView()->MarkDirty();
}

FanChartScale CLineGraph::GetChartScale() const {
    return {GetView()->GetWidth() - 2 * originX_, GetContentView()->GetHeight() - 2 * originY_};
}

void CLineGraph::SetCurveRecord(const FanCurveRecord& record) {
    record_ = record;
    GetView()->MarkDirty();
}

bool CLineGraph::StartTicking(int ticks) {
    return timer_.StartCallbackTimer(
        ticks, [this] { NotifyAlways({.event = ControlEvent::Tick}); }, GetView());
}

void CLineGraph::PaintContent(kit2d::Canvas& canvas) {
    CControl::PaintContent(canvas);
    if (settings_.kind == GraphSettings::Kind::Trend) {
        PaintTrend(canvas);
    } else {
        PaintFanCurve(canvas);
    }
}

void CLineGraph::PaintTrend(kit2d::Canvas& canvas) const {
    if (samples_.empty() || settings_.fullScale == 0) return;
    const int height = GetView()->GetHeight();
    const kit2d::Rect whole = kit2d::ToRect({0, 0, GetView()->GetWidth(), height});

    std::vector<kit2d::Point> line;
    for (const uint16_t sample : samples_) {
        const int y = height - height * std::min(sample, settings_.fullScale) / settings_.fullScale;
        line.push_back({static_cast<float>(line.size()), static_cast<float>(y)});
    }
    if (const Image fill = GetCachedImage(PackageImage(GetStyle(), kTrendFillImage))) {
        const kit2d::SavedCanvas saved(canvas);
        canvas.ClipPath(
            kit2d::Path::Polyline(line).LineTo({line.back().x, whole.bottom}).LineTo({0, whole.bottom}).Close());
        canvas.DrawBitmapRect(*fill, whole);
    }
    canvas.DrawPolyline(line, {.color = kTrendLineColor, .antiAlias = true});
}

void CLineGraph::PaintFanCurve(kit2d::Canvas& canvas) const {
    FanCurve curve = record_.CurveOf(record_.profile);
    // A manual curve begins with the least duty that the user may choose, which is no point that the fan follows.
    if (record_.profile == FanProfile::Manual) curve.y[0] = curve.y[1];
    FanChartArea{originX_, originY_, GetChartScale()}.DrawCurve(canvas, curve, lineColor_);
}

}  // namespace ovani
