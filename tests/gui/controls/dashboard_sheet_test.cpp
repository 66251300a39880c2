// The controls of the dashboard and the side pages, compared with a stored picture.
#include "gui/charts/dial_gauge.h"
#include "gui/charts/fan_curve_editor.h"
#include "gui/charts/line_graph.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/slide_panel.h"
#include "gui/controls/busy_spinner.h"
#include "gui/controls/button.h"
#include "gui/controls/console_window.h"
#include "gui/controls/image_button.h"
#include "gui/controls/picture.h"
#include "gui/controls/shape_control.h"
#include "gui/controls/shortcut_item.h"
#include "platform/base/format.h"
#include "tests/gui/fake_keyboard.h"
#include "tests/gui/sheet.h"

namespace ovani::test {
namespace {

using enum Attribute;

// In chart pixels of a 300 x 150 area: 0, 20, 45, 70 and 100 degrees.
constexpr ovani::FanCurve kPresetCurve{.x = {0, 60, 135, 210, 300}, .y = {150, 120, 75, 30, 0}};
// In the same area x / 3 gives 0, 15, 40, 65 and 100 degrees. As y counts from the top, 150 is the
// bottom edge, and the points lie at 0, 10, 40, 70 and 100 percent of the height.
constexpr ovani::FanCurve kManualCurve{.x = {0, 45, 120, 195, 300}, .y = {150, 135, 90, 45, 0}};

// Each Add method fills its own part of the screen at fixed places, and the one test calls them
// all before it takes a single picture. Moving or resizing a control here changes that picture,
// and with it the comparison with the stored one.
class DashboardSheet : public SheetTest {
protected:
    void AddShortcuts() {
        Caption(10, 10, u"Shortcut items");
        const std::pair<const char16_t*, int> looks[] = {
            {u"Normal", 0}, {u"Hovered", 1}, {u"Focused", 2}, {u"Disabled", 3}};
        // The number is both the row and the look: the items start at y 32, 66, 100 and 134, and
        // 30 of height leaves a gap of 4.
        for (const auto& [text, look] : looks) {
            auto* item = Add<CShortcutItem>(Desktop(), {{X, 10},
                                                        {Y, 32 + 34 * look},
                                                        {Width, 220},
                                                        {Height, 30},
                                                        {FontSize, 14},
                                                        {TextX, 8},
                                                        {TextColor, kit2d::kWhite},
                                                        {HoverTextColor, kSheetAmber},
                                                        {FocusedTextColor, kSheetAccent},
                                                        {DisabledTextColor, 0xFF727271},
                                                        {BackgroundColor, 0xFF1B2A38},
                                                        {FocusedBackgroundColor, 0xFF0D4653},
                                                        {MarkerIcon, kSheetArrow},
                                                        {MarkerHotIcon, kSheetActiveArrow}});
            SetText(item, text);
            // Hover and focus are handed straight to the item. Through the mouse and the focus
            // chain only one control at a time could show them, and the sheet needs several at
            // once.
            if (look == 1) item->OnPointerMove({.x = 100, .y = 15});
            if (look == 2) item->OnFocusGained();
            if (look == 3) item->SetState(ControlState::Disabled);
        }
    }

    void AddImageButtons() {
        Caption(250, 10, u"Image buttons");
        // The three buttons start at x 250, 310 and 370: idle, focused and disabled, each 50 wide
        // with 10 between them.
        for (int look = 0; look < 3; ++look) {
            auto* button = Add<CImageButton>(Desktop(), {{X, 250 + 60 * look},
                                                         {Y, 32},
                                                         {Width, 50},
                                                         {Height, 26},
                                                         {Image, kSheetPlate},
                                                         {FocusedImage, kSheetActivePlate},
                                                         {HoverImage, kSheetActivePlate},
                                                         {Focusable, true}});
            if (look == 1) button->OnFocusGained();
            if (look == 2) button->SetState(ControlState::Disabled);
        }
        Caption(250, 66, u"Spinner, picture");
        auto* spinner = Add<CBusySpinner>(Desktop(), {{X, 250}, {Y, 88}, {Width, 31}, {Height, 31}});
        spinner->SetSpinnerStyle(SpinnerStyle::Slow);
        auto* stopped = Add<CBusySpinner>(Desktop(), {{X, 290}, {Y, 88}, {Width, 31}, {Height, 31}});
        stopped->SetStoppedImage(CBusySpinner::kStoppedFanImage);
        Add<CPicture>(Desktop(),
                      {{X, 330}, {Y, 88}, {Width, 126}, {Height, 32}, {Image, ImageSource::FromPackage(4112)}});
    }

    void AddCharts() {
        Caption(10, 180, u"Fan curve editor");
        // The record is complete before the editor gets its address below, so whenever the editor
        // first reads it, both curves and the profile are there.
        record.standard = kPresetCurve;
        record.manual = kManualCurve;
        record.profile = FanProfile::Manual;
        auto* editor = Add<CFanCurveEditor>(
            Desktop(), {{X, 10}, {Y, 200}, {Width, 300}, {Height, 150}, {Attribute::FanCurve, &record}});
        // One small box for each of the five points of a curve. They get no X or Y, as their
        // places are the editor's business; the odd size of 11 gives each a middle pixel.
        for (int i = 0; i < 5; ++i) {
            Add<CControl>(editor->GetContentContainer(), {{Width, 11}, {Height, 11}, {BackgroundColor, kSheetAmber}});
        }
        Settle();
        // A changed copy, so that record.manual keeps the stored curve. The third point rises from
        // y 90 to 60 and the fourth from 45 to 40; the heights still climb from left to right, as
        // 150, 135, 60, 40, 0 run towards the top.
        ovani::FanCurve points = kManualCurve;
        points.y[2] = 60;
        points.y[3] = 40;
        editor->SetCurvePoints(points);
        editor->SetCurveMode(FanProfile::Manual);

        Caption(330, 180, u"Preset curve, trend");
        // The graph needs a record of its own: the editor was given the address of the first one,
        // and a change of profile there would touch both.
        presetRecord = record;
        presetRecord.profile = FanProfile::Standard;
        // The area is again 300 x 150, the size for which the points of the curves are written.
        Add<CLineGraph>(Desktop(), {{X, 330},
                                    {Y, 200},
                                    {Width, 300},
                                    {Height, 150},
                                    {Border, true},
                                    {Attribute::GraphSettings, &curveSettings},
                                    {Attribute::FanCurve, &presetRecord}});
        auto* trend = Add<CLineGraph>(Desktop(), {{X, 650},
                                                  {Y, 200},
                                                  {Width, 200},
                                                  {Height, 80},
                                                  {Border, true},
                                                  {Attribute::GraphSettings, &trendSettings}});
        // A fixed sawtooth, so each run draws the same line. It starts 40, 47, 54, reaches 89 at i
        // = 7 and drops to 46 at i = 8; the values stay within 40 to 89, below the full scale of
        // 100.
        for (int i = 0; i < 200; ++i) trend->AddSample(static_cast<uint16_t>(40 + (i * 7) % 50));

        Caption(650, 290, u"Divider");
        Add<CShapeControl>(Desktop(), {{X, 650}, {Y, 310}, {Width, 200}, {Height, 20}, {TextColor, kSheetAccent}});
    }

    void AddGauge() {
        Caption(820, 370, u"Dial gauge");
        // The end angle is written as 405, which is 360 + 45, so that it stays above the start;
        // the sweep is 405 - 135 = 270 degrees.
        auto* gauge = Add<CDialGauge>(
            Desktop(), {{X, 820}, {Y, 380}, {Width, 200}, {Height, 200}, {DialStartAngle, 135}, {DialEndAngle, 405}});
        gauge->SetValueType(GuiValueType::Unsigned16);
        gauge->SetValue(450);
    }

    void AddGridAndPanel() {
        Caption(10, 370, u"Boot priority");
        auto* grid = Add<CGridContainer>(
            Desktop(), {{X, 10}, {Y, 390}, {Width, 271}, {Height, 250}, {LayoutHorizontal, 0}, {ListGap, 4}});
        // The value is set before the tiles are added, one id for each in turn. The texts count
        // the tiles and not the ids, so the first one reads 0 while its id is 3.
        grid->SetValue(std::vector<uint16_t>{3, 0, 1, 2});
        for (int i = 0; i < 4; ++i) {
            auto* tile = Add<CButton>(grid->GetContentContainer(), {{Width, 271},
                                                                    {Height, 54},
                                                                    {FontSize, 14},
                                                                    {TextColor, kit2d::kWhite},
                                                                    {FocusedTextColor, kSheetAccent},
                                                                    {Border, true},
                                                                    {Fill, true},
                                                                    {TextAlignY, Alignment::Center},
                                                                    {TextX, 12}});
            SetText(tile, Format(u"Boot option %d", i));
            // This is the one real focus on the sheet. The looks above were set by direct calls
            // and do not compete for it.
            if (i == 1) Focus(tile);
        }

        Caption(330, 370, u"Slide-in panel, open");
        // Adding the panel does not open it. The test does that later with the pointer, which is
        // why it is kept in a member.
        panel = Add<CSlidePanel>(Desktop(), {{X, 330},
                                             {Y, 390},
                                             {Width, 240},
                                             {Height, 140},
                                             {BackgroundColor, 0xFF1B2A38},
                                             {LayoutHorizontal, 0},
                                             {ListStart, 6},
                                             {ListGap, 4}});
        // Three buttons of 36 with gaps of 4, begun at 6, end at 6 + 3 * 36 + 2 * 4 = 122, within
        // the height of 140.
        for (const char16_t* text : {u"Save profile", u"Load profile", u"Screen capture"}) {
            SetText(Add<CButton>(panel->GetContentContainer(), {{Width, 220},
                                                                {Height, 36},
                                                                {FontSize, 14},
                                                                {TextColor, kit2d::kWhite},
                                                                {TextX, 10},
                                                                {TextAlignY, Alignment::Center},
                                                                {Border, true}}),
                    text);
        }
    }

    void AddKeyboardWindow() {
        Caption(600, 596, u"Keyboard window");
        // The window takes its place from the keyboard, so these four go in before
        // UpdateConsoleWindow.
        keyboard.left = 620;
        keyboard.top = 640;
        keyboard.width = 380;
        keyboard.height = 100;
        auto* window = CreateWidget<CConsoleWindow>(Desktop(), &keyboard);
        Bind(*window, {});
        window->UpdateConsoleWindow();
    }

    // The keyboard, the records and the settings are passed to controls by address. As members
    // they outlive the Add methods that pass them; locals there would not.
    FakeKeyboard keyboard;
    FanCurveRecord record;
    FanCurveRecord presetRecord;
    const ovani::GraphSettings curveSettings{.kind = ovani::GraphSettings::Kind::FanCurve};
    const ovani::GraphSettings trendSettings{.kind = ovani::GraphSettings::Kind::Trend, .fullScale = 100};
    CSlidePanel* panel = nullptr;
};

TEST_F(DashboardSheet, LooksAsStored) {
    AddShortcuts();
    AddImageButtons();
    AddCharts();
    AddGauge();
    AddGridAndPanel();
    AddKeyboardWindow();
    Settle();
    // The panel's top right corner is at (570, 390), and a pointer 5 inside it on both axes makes
    // the panel slide in.
    firmware.MoveMouse(565, 395);
    // Long enough for the slide to end, so the picture does not catch the panel on its way.
    firmware.RunFor(800);
    // Takes the pointer off the panel to the right and below. Leaving it to the left would close
    // it again.
    firmware.MoveMouse(900, 700);
    HideCursor();
    // Checked apart from the picture, so that a panel that failed to open is named as such and not
    // just seen as a difference in pixels.
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(MatchesPicture(Picture(), "tests/gui/pictures/dashboard.png"));
}

}  // namespace
}  // namespace ovani::test
