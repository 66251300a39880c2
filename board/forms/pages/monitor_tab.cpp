// The monitor tab: the sensors, and the settings of the fans with their factory curves.
#include "board/forms/pages/main_formset.h"
#include "board/forms/readings.h"
#include "board/strings/common.h"
#include "board/strings/monitor.h"
#include "include/main_formset.h"
#include "include/variables/fan.h"

namespace ovani::board {
namespace {

enum class SensorChoice : uint8_t { Watch, Ignore };

// AddSensors gives each sensor the entry at its position in SensorRows() without a bounds check,
// so the sensor table may grow from its 9 rows to 16 before this array must grow too. Since an
// entry is tied to a position, reordering the table would hand a stored choice to another sensor.
struct SensorChoices {
    SensorChoice rows[16];
};

/// The board's firmware rewrites this when something changes, and the page looks again every few seconds.
struct BoardStatus {
    uint8_t chassisOpened;
};

// Seconds between two looks at the chassis status.
constexpr uint8_t kStatusRefreshSeconds = 2;
// All that the fan page stores of a manual curve: its points are dragged as far left as the curve's start at 0
// degrees and as far right as 75, and as low as the fan's minimum duty, which calibration may find at a few percent.
constexpr Range kTemperatures{0, 75};
constexpr Range kPercents{0, 100};
// A DC fan needs 60 percent to turn at all, a PWM fan 20: a manual curve starts there, as the factory curves do.
constexpr uint8_t kLowerPercents[kFanDriveCount] = {20, 60};
// Duties here count up to 255, unlike the percents of the manual curve: 51 is 20 percent and 153
// is 60 percent, the same starting points as in kLowerPercents. Within a fan the PWM curve stands
// before the DC curve.
constexpr LumFanConfig kFactoryCurves{
    .standard = {{{{20, 50, 70, 75, 75}, {51, 128, 255, 255}}, {{20, 70, 75, 75, 75}, {153, 255, 255, 255}}},
                 {{{30, 55, 70, 75, 75}, {51, 128, 255, 255}}, {{40, 70, 75, 75, 75}, {153, 255, 255, 255}}},
                 {{{30, 55, 70, 75, 75}, {51, 128, 255, 255}}, {{40, 70, 75, 75, 75}, {153, 255, 255, 255}}}},
    .turboOffsets = {{0, 10, 10, 10, 10}, {0, 10, 10, 10, 10}},
    .silentOffsets = {{10, 10, 5, 0, 0}, {10, 5, 0, 0, 0}},
};

/// The prompts name the fan, so that each stands by itself among the favourites and in the list of changes.
struct FanTexts {
    StringId page, control, limit, profile;
    StringId upperTemperature, upperPercent, middleTemperature, middlePercent, lowerTemperature, lowerPercent;
    StringId allowStop;  // none for the processor's fan
};

// The order has to match the fans of LumFan, since AddFanControl pairs a row of texts with the
// settings at the same index.
constexpr FanTexts kFanTexts[kFanCount] = {
    {str::kCpuFan, str::kCpuFanControl, str::kCpuFanLimit, str::kCpuFanProfile, str::kCpuFanUpperTemperature,
     str::kCpuFanUpperPercent, str::kCpuFanMiddleTemperature, str::kCpuFanMiddlePercent, str::kCpuFanLowerTemperature,
     str::kCpuFanLowerPercent, 0},
    {str::kFan1, str::kFan1Control, str::kFan1Limit, str::kFan1Profile, str::kFan1UpperTemperature,
     str::kFan1UpperPercent, str::kFan1MiddleTemperature, str::kFan1MiddlePercent, str::kFan1LowerTemperature,
     str::kFan1LowerPercent, str::kFan1Stop},
    {str::kFan2, str::kFan2Control, str::kFan2Limit, str::kFan2Profile, str::kFan2UpperTemperature,
     str::kFan2UpperPercent, str::kFan2MiddleTemperature, str::kFan2MiddlePercent, str::kFan2LowerTemperature,
     str::kFan2LowerPercent, str::kFan2Stop},
};

// Gives each sensor a question whose Watch option is worded with the sensor's own reading string.
// ShowSensor rewrites that string, so the selected option doubles as the live display, while
// Ignore shows a fixed word.
void AddSensors(FormsetBuilder& forms) {
    auto& choices = DeclareSettings<SensorChoices>(forms, u"SensorChoices", slot::kSensorChoices);
    size_t index = 0;
    for (const SensorRow& row : SensorRows()) {
        forms
            .OneOf(choices.rows[index], row.caption, SensorChoice::Watch,
                   {{row.reading, SensorChoice::Watch}, {str::kIgnore, SensorChoice::Ignore}})
            .Callback(Nth(CallbackId::FirstSensor, index));
        ++index;
    }

    // Without the non-volatile attribute this variable lives in memory and is gone after a reset,
    // which suits a status that is reported afresh.
    auto& status = forms.Declare<BoardStatus>({.name = u"BoardStatus",
                                               .guid = kBoardSettingsGuid,
                                               .attributes = efi::kVariableBootServiceAccess,
                                               .index = slot::kBoardStatus});
    // The condition always holds, so this question is a display: it stays visible but can't be
    // selected. It has no default either, so that restoring defaults has no chassis state to put
    // in.
    forms.GrayOutIf(Always(), [&] {
        forms
            .OneOf(status.chassisOpened, {str::kChassis, str::kChassisHelp}, kNoDefault,
                   {{str::kClosed, 0}, {str::kOpened, 1}})
            .ReadOnly()
            .RefreshEvery(kStatusRefreshSeconds);
    });
}

// Adds the middle and lower points for one kind of drive. AddManualCurve calls it once for each
// drive, with the same prompts but separate fields, so a fan remembers both sets. By default a DC
// curve runs from 60 percent at 30 degrees to 75 percent at 50, a PWM curve from 20 percent to 50
// at the same temperatures.
void AddLowerPoints(FormsetBuilder& forms, FanSettings& fan, const FanTexts& texts, size_t drive) {
    const bool dc = drive == kDcDrive;
    forms.Numeric(fan.middleTemperature[drive], {texts.middleTemperature, str::kMiddleTemperatureHelp}, 50,
                  kTemperatures);
    forms.Numeric(fan.middlePercent[drive], {texts.middlePercent, str::kMiddlePercentHelp}, dc ? 75 : 50, kPercents);
    forms.Numeric(fan.lowerTemperature[drive], {texts.lowerTemperature, str::kLowerTemperatureHelp}, 30, kTemperatures);
    forms.Numeric(fan.lowerPercent[drive], {texts.lowerPercent, str::kLowerPercentHelp}, kLowerPercents[drive],
                  kPercents);
}

// The upper point is shared by both drives; the points below it are stored for each drive.
void AddManualCurve(FormsetBuilder& forms, FanSettings& fan, const FanTexts& texts) {
    forms.Numeric(fan.upperTemperature, {texts.upperTemperature, str::kUpperTemperatureHelp}, 70, kTemperatures);
    forms.Numeric(fan.upperPercent, {texts.upperPercent, str::kUpperPercentHelp}, 100, kPercents);
    // This condition and the next are exact opposites, so one set of lower points is visible at a
    // time. The PWM set is also the one shown for automatic control, because the test is for DC
    // alone.
    forms.SuppressIf(Is(fan.controlMode, FanControlMode::Dc), [&] { AddLowerPoints(forms, fan, texts, kPwmDrive); });
    forms.SuppressIf(IsNot(fan.controlMode, FanControlMode::Dc), [&] {
        AddLowerPoints(forms, fan, texts, kDcDrive);
        // The id 0 means that the fan has no such text, which leaves the question out for the
        // processor's fan. For the others it belongs to the DC set and disappears with it.
        if (texts.allowStop) forms.Checkbox(fan.allowStop, {texts.allowStop, str::kAllowStopHelp}, false);
    });
}

void AddFan(FormsetBuilder& forms, FanSettings& fan, const FanTexts& texts) {
    forms.OneOf(fan.controlMode, {texts.control, str::kFanControlHelp}, FanControlMode::Automatic,
                {{str::kDisabled, FanControlMode::Disabled},
                 {str::kAuto, FanControlMode::Automatic},
                 {str::kDcMode, FanControlMode::Dc},
                 {str::kPwmMode, FanControlMode::Pwm}});
    // The stored value is a step, not a speed: 0 ignores the limit, and a step n from 1 on stands
    // for (n + 1) * 100 RPM, so 3 means 400. The question stays visible while the fan's control is
    // disabled.
    forms.OneOf(fan.lowerLimit, {texts.limit, str::kFanLimitHelp}, 1,
                {{str::kIgnore, 0},
                 {str::kRpm200, 1},
                 {str::kRpm300, 2},
                 {str::kRpm400, 3},
                 {str::kRpm500, 4},
                 {str::kRpm600, 5}});
    // The conditions nest: the curve needs both a control mode other than Disabled and the Manual
    // profile, so neither test has to be repeated inside AddManualCurve.
    forms.SuppressIf(Is(fan.controlMode, FanControlMode::Disabled), [&] {
        forms.OneOf(fan.profile, {texts.profile, str::kFanProfileHelp}, FanProfile::Standard,
                    {{str::kStandard, FanProfile::Standard},
                     {str::kSilent, FanProfile::Silent},
                     {str::kTurbo, FanProfile::Turbo},
                     {str::kManual, FanProfile::Manual}});
        forms.SuppressIf(IsNot(fan.profile, FanProfile::Manual), [&] { AddManualCurve(forms, fan, texts); });
    });
}

void AddFanControl(FormsetBuilder& forms) {
    // Declare returns a reference to the variable's contents, and the assignment fills them with
    // the factory curves. No question on these pages edits them.
    forms.Declare<LumFanConfig>() = kFactoryCurves;
    auto& settings = forms.Declare<LumFan>({.route = Route::ConfigAccess});
    for (size_t i = 0; i < kFanCount; ++i) {
        // The page ids of the fans must be consecutive from kFirstFan, one for each fan: the third
        // fan has i = 2 and opens page kFirstFan + 2.
        forms.SubPage(static_cast<efi::FormId>(page::kFirstFan + i), {kFanTexts[i].page, str::kFanPageHelp},
                      [&] { AddFan(forms, settings.fans[i], kFanTexts[i]); });
    }
    AddSeparator(forms);
    forms.Action({str::kClearCalibration, str::kClearCalibrationHelp}).Callback(CallbackId::ClearFanCalibration);
}

}  // namespace

void AddMonitorTab(FormsetBuilder& forms) {
    forms.Form(form::kMonitor, str::kMonitorTab, [&] {
        AddSensors(forms);
        AddSeparator(forms);
        forms.SubPage(page::kFanControl, {str::kFanConfiguration, str::kFanConfigurationHelp},
                      [&] { AddFanControl(forms); });
    });
}

}  // namespace ovani::board
