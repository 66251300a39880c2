// The fan-curve editor, the line graph and the dial gauge.
#include "gui/charts/dial_gauge.h"
#include "gui/charts/fan_curve_editor.h"
#include "gui/charts/line_graph.h"
#include "gui/core/gui_root.h"
#include "gui/core/widget_timer.h"
#include "gui/text/tooltip_box.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using enum Attribute;

// 495 pixels for 100 degrees, 246 for 100 percent.
constexpr int kChartWidth = 495;
constexpr int kChartHeight = 246;
constexpr int kLeft = 100;
constexpr int kTop = 100;
constexpr int kPointSize = 21;

// 0, 20, 40, 60 and 100 degrees, rising from 0 to 100 percent. Points 0 and 4 are the fixed ends.
constexpr ovani::FanCurve kManual{.x = {0, 99, 198, 297, 495}, .y = {246, 185, 123, 62, 0}};

class CurveEditor : public GuiTest {
protected:
    CurveEditor() {
        record.manual = kManual;
        record.profile = FanProfile::Manual;
        editor = Add<CFanCurveEditor>(
            Desktop(),
            {{X, kLeft}, {Y, kTop}, {Width, kChartWidth}, {Height, kChartHeight}, {Attribute::FanCurve, &record}});
        for (int i = 0; i < 5; ++i) {
            points.push_back(Add<CControl>(editor->GetContentContainer(),
                                           {{Width, kPointSize}, {Height, kPointSize}, {BackgroundColor, 0xFFFF8000}}));
        }
        Settle();
        editor->SetCurvePoints(kManual);
        editor->SetCurveMode(FanProfile::Manual);
        Settle();
    }

    // Presses on a point and moves the pointer in small steps; the button stays down.
    void StartDrag(int point, int dx, int dy) {
        const CView* view = points[point]->GetView();
        const int x = view->GetAbsX() + view->GetWidth() / 2;
        const int y = view->GetAbsY() + view->GetHeight() / 2;
        firmware.MoveMouse(x, y);
        firmware.SetMouseButton(MouseButton::Primary);
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) firmware.MoveMouse(x + dx * step / kSteps, y + dy * step / kSteps);
    }
    void EndDrag() {
        firmware.SetMouseButton(MouseButton::None);
        Settle();
    }
    void Drag(int point, int dx, int dy) {
        StartDrag(point, dx, dy);
        EndDrag();
    }

    FanCurveRecord record;
    CFanCurveEditor* editor = nullptr;
    std::vector<CControl*> points;
};

TEST_F(CurveEditor, ShowsTheMiddlePointsAndTheirTooltipWhileOneIsDragged) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(points[i]->GetView()->GetVisible(), i >= 1 && i <= 3) << i;

    // To 50 degrees and 50 percent.
    StartDrag(2, 247 - 198, 123 - 123);
    EXPECT_EQ(editor->GetCurvePoints().x[2], 247);
    Settle();
    EXPECT_TRUE(FindTextContaining(u"Temperature: 50\u00B0C\nFan Power Duty: 50%")) << DescribeScreen();
    const CView& tooltip = *GetGuiRoot().GetTooltip()->GetView();
    EXPECT_EQ(tooltip.GetParent()->GetLastChild(), &tooltip);  // in front of the cursor too
    EndDrag();
    EXPECT_FALSE(FindTextContaining(u"Temperature"));
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(TakeEvents(), std::vector{ControlEvent::Activate});
}

TEST_F(CurveEditor, PointsKeepTheirOrderTheirDistanceAndARisingCurve) {
    // Point 2 onto point 1: it stays 5 degrees to its right.
    Drag(2, -150, 0);
    EXPECT_EQ(editor->GetCurvePoints().x[2], 124);
    // Point 1 left of the fixed first point: it stops at 0 degrees.
    Drag(1, -150, 0);
    EXPECT_EQ(editor->GetCurvePoints().x[1], 0);
    // Point 3 above the fixed last point stops at its height; point 2 raised above point 3 takes point 3 along.
    Drag(3, 0, -100);
    EXPECT_EQ(editor->GetCurvePoints().y[3], 0);
    Drag(1, 0, -220);
    const ovani::FanCurve curve = editor->GetCurvePoints();
    EXPECT_EQ(curve.y[1], 0);
    EXPECT_EQ(curve.y[2], 0);
    // Down below the first point's duty.
    Drag(3, 0, 400);
    EXPECT_EQ(editor->GetCurvePoints().y[3], 246);
    EXPECT_EQ(editor->GetCurvePoints().y[1], 246);
    EXPECT_EQ(editor->GetCurvePoints().y[2], 246);
}

// Small points come close to each other before they touch, and only then snap apart.
TEST_F(CurveEditor, APointSnapsOnlyOnceItComesOntoItsNeighbour) {
    for (CControl* point : points) point->GetView()->SetWidth(10);
    Settle();
    const struct {
        int dx;
        int x;
    } kCases[] = {{114 - 198, 114}, {105 - 114, 124}, {220 - 124, 220}, {292 - 220, 272}};
    for (const auto& [dx, x] : kCases) {
        Drag(2, dx, 0);
        EXPECT_EQ(editor->GetCurvePoints().x[2], x) << dx;
    }
}

TEST_F(CurveEditor, APointWithoutRoomBetweenItsNeighboursStaysWhereItWasAndNothingHangs) {
    // 20 and 26 degrees leave no place for a point 5 degrees from both.
    ovani::FanCurve crowded = kManual;
    crowded.x[2] = 119;
    crowded.x[3] = 129;
    editor->SetCurvePoints(crowded);
    Settle();
    for (const int dx : {-40, 40, 3}) {
        Drag(2, dx, 0);
        EXPECT_EQ(editor->GetCurvePoints().x[2], 119) << dx;
    }
    EXPECT_EQ(editor->GetCurvePoints().x[3], 129);
}

TEST_F(CurveEditor, RestoresTheSavedPointsOnlyInManualMode) {
    Drag(2, 30, -30);
    ASSERT_NE(editor->GetCurvePoints(), kManual);
    const ovani::FanCurve dragged = editor->GetCurvePoints();
    editor->SetCurveMode(FanProfile::Turbo);
    editor->RestoreCurvePoints();
    EXPECT_EQ(editor->GetCurvePoints(), dragged);
    editor->SetCurveMode(FanProfile::Manual);
    editor->RestoreCurvePoints();
    EXPECT_EQ(editor->GetCurvePoints(), kManual);
    EXPECT_FALSE(editor->IsModified());

    Drag(2, 30, -30);
    editor->SaveCurvePoints();
    EXPECT_EQ(editor->GetCurveRecord().manual, dragged);
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(CurveEditor, TheFirstFivePointsAreTheCurveAndFewerAreNone) {
    Add<CControl>(editor->GetContentContainer(), {{Width, kPointSize}, {Height, kPointSize}});
    Settle();
    editor->SetCurveMode(FanProfile::Manual);
    Drag(2, 30, 0);
    EXPECT_EQ(editor->GetCurvePoints().x[2], 228);

    // With four the editor reports the saved curve, draws only that, and nothing is dragged along.
    editor->SaveCurvePoints();
    const ovani::FanCurve saved = editor->GetCurvePoints();
    for (int i = 4; i >= 3; --i) points[i]->GetView()->Remove();
    Settle();
    Drag(2, 30, 0);
    EXPECT_EQ(editor->GetCurvePoints(), saved);
}

class Graph : public GuiTest {
protected:
    // The rows of the graph's area in which the fill or the line shows.
    int CoveredRows() {
        const kit2d::Bitmap picture = Picture({kLeft, kTop, kLeft + 100, kTop + 80});
        int covered = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            if (picture.Row(y)[50] != kit2d::kBlack) ++covered;
        }
        return covered;
    }

    const ovani::GraphSettings settings{.kind = ovani::GraphSettings::Kind::Trend, .fullScale = 100};
    CLineGraph* graph = Add<CLineGraph>(
        Desktop(), {{X, kLeft}, {Y, kTop}, {Width, 100}, {Height, 80}, {Attribute::GraphSettings, &settings}});
};

TEST_F(Graph, FollowsItsSamples) {
    HideCursor();
    AddBox(Desktop(), GetScreen().Bounds(), kit2d::kBlack)->SendToBack();
    EXPECT_EQ(graph->GetSamples().size(), 100u);
    EXPECT_LE(CoveredRows(), 1);
    for (int i = 0; i < 100; ++i) graph->AddSample(50);
    const int half = CoveredRows();
    EXPECT_NEAR(half, 40, 2);
    for (int i = 0; i < 60; ++i) graph->AddSample(100);
    EXPECT_NEAR(CoveredRows(), 80, 1);
    // The oldest went out on the left.
    EXPECT_EQ(graph->GetSamples().front(), 50);
    EXPECT_EQ(graph->GetSamples().back(), 100);
    // A sample above the full scale reaches the top and no further.
    graph->AddSample(60000);
    EXPECT_NEAR(CoveredRows(), 80, 1);
}

TEST_F(Graph, TicksWhileATimerIsFreeAndNotOtherwise) {
    std::vector<std::unique_ptr<CWidgetTimer>> others;
    for (size_t i = 0; i < CWidgetTimerTable::kTimersOfEachKind; ++i) {
        others.push_back(std::make_unique<CWidgetTimer>());
        ASSERT_TRUE(others.back()->StartCallbackTimer(100, [] {}));
    }
    EXPECT_FALSE(graph->StartTicking(5));
    firmware.RunFor(1000);
    EXPECT_TRUE(TakeEvents().empty());

    others.pop_back();
    EXPECT_TRUE(graph->StartTicking(5));
    firmware.RunFor(1050);
    EXPECT_EQ(TakeEvents(), std::vector(2, ControlEvent::Tick));
}

class Gauge : public GuiTest {
protected:
    CDialGauge* gauge = Add<CDialGauge>(
        Desktop(), {{X, kLeft}, {Y, kTop}, {Width, 200}, {Height, 200}, {DialStartAngle, 0}, {DialEndAngle, 270}});
};

TEST_F(Gauge, TurnsItsNeedleByTheValueOfItsOwnWidth) {
    const struct {
        GuiValueType type;
        uint64_t value;
        int rotation;
        const char16_t* text;
    } cases[] = {
        {GuiValueType::Unsigned16, 0, 90, u"0"},
        {GuiValueType::Unsigned16, 450, 225, u"450"},
        {GuiValueType::Unsigned16, 900, 360, u"900"},
        // Beyond the scale the needle goes on past the arc's end.
        {GuiValueType::Unsigned16, 1200, 450, u"1200"},
        // Only the byte of a one-byte value counts, whatever lies above it.
        {GuiValueType::Unsigned8, 0x1FF, 166, u"255"},
        {GuiValueType::Unsigned8, 0xAB00 + 90, 117, u"90"},
    };
    for (const auto& [type, value, rotation, text] : cases) {
        gauge->SetValueType(type);
        gauge->SetValue(value);
        EXPECT_EQ(gauge->GetNeedleRotation(), rotation) << value;
        EXPECT_TRUE(FindText(text)) << DescribeScreen();
    }
}

}  // namespace
}  // namespace ovani::test
