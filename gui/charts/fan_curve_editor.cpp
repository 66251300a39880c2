#include "gui/charts/fan_curve_editor.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/gui_root.h"
#include "gui/core/scale.h"
#include "gui/core/updatable.h"
#include "gui/text/tooltip_box.h"
#include "platform/base/format.h"

namespace ovani {
namespace {

constexpr size_t kFirstPoint = 0;
constexpr size_t kLastPoint = kFanCurvePoints - 1;
constexpr int kLeastDegreesApart = 5;  // of two middle points

constexpr Color kSavedCurveColor = 0xFFCCCCCC;
constexpr Color kLiveCurveColor = 0xFFFF0000;

// The tooltip shows only where this much of the desktop lies to the right of and below the pointer.
constexpr int kTooltipRoomX = 115;
constexpr int kTooltipRoomY = 57;
constexpr int kTooltipOffsetY = 32;
constexpr int kTooltipWidth = 140;
constexpr int kTooltipHeight = 25;

constexpr bool IsMiddlePoint(size_t index) { return index > kFirstPoint && index < kLastPoint; }

// The first point only marks how cold and how slow the second may be; the line starts at the second.
FanCurve FromSecondPoint(FanCurve curve) {
    curve.x[0] = curve.x[1];
    curve.y[0] = curve.y[1];
    return curve;
}

}  // namespace

// Places nothing. It keeps the points in the order in which they came, whichever is in front, and reports their moves.
class CFanCurveEditor::CCurvePointLayout final : public CLayout {
public:
    explicit CCurvePointLayout(CFanCurveEditor* editor) : editor_(*editor) {}

    void Layout(CView&) override {}

    void OnChildAdded(CView& view, CView* point) override {
        CLayout::OnChildAdded(view, point);
        point->SetExcludeFromParentLayout(true);
        point->SetVisible(false);
        // The first update finds the point's control complete, which it is not yet.
        const Ref<CUpdatable> listener = MakeUpdatable([&editor = editor_, weak = WeakView(point)] {
            if (weak) editor.OnPointChanged(*weak);
        });
        point->AddListener(listener, ViewChange::X | ViewChange::Y);
        listener->MarkDirty();
    }

private:
    CFanCurveEditor& editor_;
};

CFanCurveEditor::CFanCurveEditor(CView* parent) : CControl(parent), container_(CView::Create(GetContentView())) {
    container_->SetLayout<CCurvePointLayout>(this);
    GetView()->SetDrawsContent(true);
}

void CFanCurveEditor::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    if (const auto record = attributes.Find<const FanCurveRecord*>(Attribute::FanCurve)) SetCurveRecord(**record);
    attributes.Read(Attribute::ChartOriginX, originX_);
    attributes.Read(Attribute::ChartOriginY, originY_);
    attributes.Read(Attribute::LineColor, presetColor_);
}

FanChartScale CFanCurveEditor::GetChartScale() const {
    return {GetView()->GetWidth() - 2 * originX_, GetContentView()->GetHeight() - 2 * originY_};
}

std::span<CView* const> CFanCurveEditor::Points() const {
    const std::span<CView* const> children = container_->GetLayout()->Children();
    return children.first(children.size() < kFanCurvePoints ? 0 : kFanCurvePoints);
}

void CFanCurveEditor::SetCurveRecord(const FanCurveRecord& record) {
    record_ = record;
    headerMode_ = record.headerMode;
    fanOff_ = record.fanOff;
    GetView()->MarkDirty();
}

void CFanCurveEditor::SetCurveMode(FanProfile mode) {
    mode_ = mode;
    const std::vector<CView*>& points = container_->GetLayout()->Children();
    for (size_t i = 0; i < points.size(); ++i) points[i]->SetVisible(mode == FanProfile::Manual && IsMiddlePoint(i));
    GetView()->MarkDirty();
}

void CFanCurveEditor::SetFanOff(bool fanOff) {
    modified_ = modified_ || fanOff != fanOff_;
    fanOff_ = fanOff;
    GetView()->MarkDirty();
}

FanCurve CFanCurveEditor::GetCurvePoints() const {
    FanCurve curve = record_.manual;
    for (size_t i = 0; const CView* point : Points()) {
        curve.x[i] = point->GetX();
        curve.y[i++] = point->GetY();
    }
    return curve;
}

void CFanCurveEditor::SetCurvePoints(const FanCurve& curve) {
    const std::span<CView* const> points = Points();
    for (size_t i = 0; i < points.size(); ++i) {
        // A move that changes nothing would be reported all the same, without end.
        if (points[i]->GetX() == curve.x[i] && points[i]->GetY() == curve.y[i]) continue;
        points[i]->SetPosition(curve.x[i], curve.y[i]);
    }
}

void CFanCurveEditor::SaveCurvePoints() {
    record_.manual = GetCurvePoints();
    record_.fanOff = fanOff_;
    record_.headerMode = headerMode_;
    if (mode_ == FanProfile::Manual) modified_ = false;
    GetView()->MarkDirty();
}

void CFanCurveEditor::RestoreCurvePoints() {
    if (mode_ != FanProfile::Manual) return;
    SetCurvePoints(record_.manual);
    SaveCurvePoints();
}

void CFanCurveEditor::OnPointChanged(CView& point) {
    GetView()->MarkDirty();
    CControl* control = point.GetOwner()->AsControl();
    if (!control) return;
    control->SetDragRole(DragRole::Move);

    const std::span<CView* const> points = Points();
    const size_t index = std::find(points.begin(), points.end(), &point) - points.begin();
    if (mode_ != FanProfile::Manual || !IsMiddlePoint(index) || !control->GetDragMoveBehaviour().IsActive()) return;
    if (!drag_) drag_ = Drag{index, point.GetX()};
    KeepCurveInShape(*drag_);
    ShowDragTooltip(point);
}

// A middle point that comes onto a middle neighbour snaps to 5 degrees beside it; one that passes the first or the
// last point snaps onto it. Nothing when the point may stay where it is.
std::optional<int> CFanCurveEditor::SnappedX(size_t dragged, const FanCurve& curve) const {
    const FanChartScale scale = GetChartScale();
    const std::span<CView* const> points = Points();
    const auto degrees = [&](size_t i) { return scale.DegreesAt(curve.x[i]); };
    // Whether the point right of `left` has come onto it.
    const auto overlaps = [&](size_t left) {
        return degrees(left + 1) <= scale.DegreesAt(curve.x[left] + points[left]->GetWidth());
    };
    const size_t before = dragged - 1;
    const size_t after = dragged + 1;
    std::optional<int> snapped;
    if (before == kFirstPoint ? curve.x[dragged] < curve.x[before] : overlaps(before)) {
        snapped = degrees(before) + (before == kFirstPoint ? 0 : kLeastDegreesApart);
    } else if (after == kLastPoint ? curve.x[after] < curve.x[dragged] : overlaps(dragged)) {
        snapped = degrees(after) - (after == kLastPoint ? 0 : kLeastDegreesApart);
    }
    if (!snapped) return std::nullopt;
    const int x = scale.XOf(*snapped);
    return x != curve.x[dragged] ? std::optional(x) : std::nullopt;
}

void CFanCurveEditor::KeepCurveInShape(const Drag& drag) {
    const size_t dragged = drag.point;
    FanCurve curve = GetCurvePoints();

    if (const std::optional<int> x = SnappedX(dragged, curve)) {
        curve.x[dragged] = *x;
        // Snapped off one neighbour onto the other, the point has no room between them and stays where it was.
        if (SnappedX(dragged, curve)) curve.x[dragged] = drag.startX;
    }

    // The two ends stop the point; the other middle points give way to it.
    const int y = AxisLimits{curve.y[kLastPoint], curve.y[kFirstPoint]}.Clamp(curve.y[dragged]);
    curve.y[dragged] = y;
    for (size_t i = kFirstPoint + 1; i < dragged; ++i) curve.y[i] = std::max(curve.y[i], y);
    for (size_t i = dragged + 1; i < kLastPoint; ++i) curve.y[i] = std::min(curve.y[i], y);
    SetCurvePoints(curve);
}

void CFanCurveEditor::ShowDragTooltip(const CView& point) const {
    const int x = GetGuiApplication().PointerX();
    const int y = GetGuiApplication().PointerY();
    CTooltipBox& tooltip = *GetGuiRoot().GetTooltip();
    CView& view = *tooltip.GetView();
    view.SetVisible(x + kTooltipRoomX < GetGuiRoot().ScreenWidth() && y + kTooltipRoomY < GetGuiRoot().ScreenHeight());
    view.SetPosition(x, y + kTooltipOffsetY);
    view.SetSize(ScaleX(kTooltipWidth), ScaleY(kTooltipHeight));
    view.BringToFront();
    const FanChartScale scale = GetChartScale();
    tooltip.SetText(Format(u"Temperature: %d\u00B0C\nFan Power Duty: %d%%", scale.DegreesAt(point.GetX()),
                           scale.PercentAt(point.GetY())));
}

void CFanCurveEditor::OnRelease(const PointerEvent&) {
    // The report that releases the button may have moved the point once more.
    if (const auto drag = std::exchange(drag_, std::nullopt)) KeepCurveInShape(*drag);
    GetGuiRoot().GetTooltip()->GetView()->SetVisible(false);
    modified_ = true;
    if (HasItem()) NotifyAlways({.event = ControlEvent::Activate});
}

void CFanCurveEditor::PaintContent(kit2d::Canvas& canvas) {
    CControl::PaintContent(canvas);
    if (Points().empty()) return;
    const FanChartArea area{originX_, originY_, GetChartScale()};
    if (mode_ != FanProfile::Manual) return area.DrawCurve(canvas, record_.CurveOf(mode_), presetColor_);

    const CurveStart start = fanOff_ ? CurveStart::Stopped : CurveStart::Running;
    area.DrawCurve(canvas, FromSecondPoint(record_.manual), kSavedCurveColor, start);
    area.DrawCurve(canvas, FromSecondPoint(GetCurvePoints()), kLiveCurveColor, start);
}

void CFanCurveEditor::OnWidthChanged() {
    CControl::OnWidthChanged();
    container_->SetWidth(GetContentView()->GetWidth());
}

void CFanCurveEditor::OnHeightChanged() {
    CControl::OnHeightChanged();
    container_->SetHeight(GetContentView()->GetHeight());
}

}  // namespace ovani
