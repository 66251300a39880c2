// A graph over a background picture: the trend of a reading, one sample a pixel, or the curve of a fan's profile.
#pragma once

#include <span>

#include "gui/charts/fan_chart.h"
#include "gui/controls/control.h"
#include "gui/core/widget_timer.h"

namespace ovani {

struct GraphSettings {
    enum class Kind : uint8_t { Trend, FanCurve };

    Kind kind = Kind::Trend;
    uint16_t fullScale = 0;  // the sample that reaches the top edge
};

class CLineGraph final : public CInteractiveControl {
public:
    using CInteractiveControl::CInteractiveControl;

    // Oldest first. There are as many as Attribute::Width says, all 0 at first.
    std::span<const uint16_t> GetSamples() const { return samples_; }
    // The others move one to the left.
    void AddSample(uint16_t sample);

    // The area inside the chart origins, for converting a record.
    FanChartScale GetChartScale() const;
    // In pixels. The curve of the record's profile is drawn.
    void SetCurveRecord(const FanCurveRecord& record);

    // Sends ControlEvent::Tick at that period. False when no timer is free.
    bool StartTicking(int ticks);

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return GetView(); }
    void PaintContent(kit2d::Canvas& canvas) override;

private:
    void PaintTrend(kit2d::Canvas& canvas) const;
    void PaintFanCurve(kit2d::Canvas& canvas) const;

    GraphSettings settings_;
    std::vector<uint16_t> samples_;
    FanCurveRecord record_;
    int originX_ = 0;
    int originY_ = 0;
    Color lineColor_ = 0xFFF2B700;
    CWidgetTimer timer_;
};

}  // namespace ovani
