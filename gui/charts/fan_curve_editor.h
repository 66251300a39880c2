// Shows the curve of a fan's profile. The manual curve runs through five child controls, of which the user drags the
// middle three: they keep their order and distance, and the curve never falls. Every release sends Activate.
#pragma once

#include <optional>

#include "gui/charts/fan_chart.h"
#include "gui/controls/control.h"

namespace ovani {

class CFanCurveEditor final : public CControl {
public:
    explicit CFanCurveEditor(CView* parent);

    // The area inside the chart origins. All curves of this class are in its pixels.
    FanChartScale GetChartScale() const;

    // The presets, and the manual curve as it was last saved.
    const FanCurveRecord& GetCurveRecord() const { return record_; }
    // Also takes the record's header mode and fan-off flag. The points stay where they are.
    void SetCurveRecord(const FanCurveRecord& record);

    FanProfile GetCurveMode() const { return mode_; }
    void SetCurveMode(FanProfile mode);

    // These two go into the record with the next save.
    FanHeaderMode GetHeaderMode() const { return headerMode_; }
    void SetHeaderMode(FanHeaderMode mode) { headerMode_ = mode; }
    bool GetFanOff() const { return fanOff_; }
    void SetFanOff(bool fanOff);

    FanCurve GetCurvePoints() const;
    void SetCurvePoints(const FanCurve& curve);
    void SaveCurvePoints();
    // In manual mode, puts the points back on the saved curve.
    void RestoreCurvePoints();
    // Whether the user has dragged, or switched fan-off, since the last save.
    bool IsModified() const { return modified_; }

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return container_; }

    void PaintContent(kit2d::Canvas& canvas) override;
    void OnRelease(const PointerEvent& event) override;
    bool OnAction(EngineAction) override { return false; }
    void OnEvent(GuiEventCode code) override { GetView()->PostEventUp(code); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    class CCurvePointLayout;

    struct Drag {
        size_t point;
        int startX;
    };

    // The first five children, from the coldest; empty until there are five.
    std::span<CView* const> Points() const;
    void OnPointChanged(CView& point);
    std::optional<int> SnappedX(size_t dragged, const FanCurve& curve) const;
    void KeepCurveInShape(const Drag& drag);
    void ShowDragTooltip(const CView& point) const;

    CView* const container_;
    FanCurveRecord record_;
    FanProfile mode_ = FanProfile::Manual;
    FanHeaderMode headerMode_ = FanHeaderMode::Pwm;
    bool fanOff_ = false;
    bool modified_ = false;
    int originX_ = 0;
    int originY_ = 0;
    Color presetColor_ = 0xFFF2B700;
    std::optional<Drag> drag_;
};

}  // namespace ovani
