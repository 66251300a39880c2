// The tuning tab: clocks, DRAM timings and voltages. The setup puts a read-out beside each row whose prompt has one of
// the ids that it knows, so those are pinned in the strings.
#include "board/forms/board_forms.h"
#include "board/forms/pages/main_formset.h"
#include "board/strings/common.h"
#include "board/strings/tuning.h"
#include "include/main_formset.h"
#include "include/variables/overclock.h"

namespace ovani::board {
namespace {

enum class TuningMode : uint8_t { Auto, Manual };
enum class VoltageMode : uint8_t { Auto, Manual, Offset };

// Stored in place of a number by the choices below. It works as a marker because none of the
// offered rates, voltages or levels is 0.
constexpr int kAuto = 0;

// A timing's position here selects both its text in TuningSettings::timings and its callback id,
// so a change of order would give a stored text to another timing. A new timing also lengthens the
// stored settings.
constexpr Caption kTimings[] = {
    {str::kCasLatency, str::kCasLatencyHelp},
    {str::kRasToCasRead, str::kRasToCasReadHelp},
    {str::kRasToCasWrite, str::kRasToCasWriteHelp},
    {str::kRasPrecharge, str::kRasPrechargeHelp},
    {str::kRasActive, str::kRasActiveHelp},
    {str::kRowCycle, str::kRowCycleHelp},
    {str::kRowToRowShort, str::kRowToRowShortHelp},
    {str::kRowToRowLong, str::kRowToRowLongHelp},
    {str::kFourActivate, str::kFourActivateHelp},
    {str::kWriteToReadShort, str::kWriteToReadShortHelp},
    {str::kWriteToReadLong, str::kWriteToReadLongHelp},
    {str::kWriteRecovery, str::kWriteRecoveryHelp},
    {str::kRefreshCycle, str::kRefreshCycleHelp},
    {str::kCasWriteLatency, str::kCasWriteLatencyHelp},
    {str::kReadToPrecharge, str::kReadToPrechargeHelp},
    {str::kReadToWrite, str::kReadToWriteHelp},
    {str::kWriteToRead, str::kWriteToReadHelp},
    {str::kClockEnable, str::kClockEnableHelp},
};

// This is the layout of the stored variable, so inserting or resizing a field shifts what lies
// behind it. Voltages are in millivolts and power limits in watts, as the field names say.
struct TuningSettings {
    TuningMode mode;
    uint8_t coreRatio;
    uint16_t baseClock;
    uint16_t memoryRate;
    VoltageMode coreVoltageMode;
    uint8_t loadLine;
    uint16_t coreMillivolts;
    // Signed, because an offset may lower the voltage as well as raise it.
    int16_t coreOffset;
    uint16_t socMillivolts;
    uint16_t dramMillivolts;
    uint16_t chipsetMillivolts;
    uint16_t auxiliaryMillivolts;
    uint16_t vppMillivolts;
    uint16_t sustainedWatts;
    uint16_t peakWatts;
    uint8_t thermalLimit;
    uint8_t spreadSpectrum;
    uint8_t commandRate;
    uint8_t gearDown;
    // The size of u"Auto" counts its terminator, so a row has five places and a timing can be at
    // most four characters long.
    char16_t timings[std::size(kTimings)][std::size(u"Auto")];
};

void AddClocks(FormsetBuilder& forms, TuningSettings& tuning) {
    forms
        .OneOf(tuning.mode, {str::kTuningMode, str::kTuningModeHelp}, TuningMode::Auto,
               {{str::kAuto, TuningMode::Auto}, {str::kManual, TuningMode::Manual}})
        .ResetRequired();
    // Hides the base clock and the ratio while tuning is automatic. The memory rate below stands
    // outside this condition and can be chosen in either mode.
    forms.SuppressIf(Is(tuning.mode, TuningMode::Auto), [&] {
        forms.Numeric(tuning.baseClock, {str::kBaseClock, str::kBaseClockHelp}, 100, {96, 118}).ResetRequired();
        // The ratio multiplies the base clock: the defaults of 36 and 100 make 3600 MHz.
        forms.Numeric(tuning.coreRatio, {str::kCoreRatio, str::kCoreRatioHelp}, 36, {22, 63}).ResetRequired();
    });
    // The number in the DDR name is stored as it is, 3200 for DDR4-3200 for example, with 0 for
    // automatic.
    forms
        .OneOf(tuning.memoryRate, {str::kMemoryFrequency, str::kMemoryFrequencyHelp}, kAuto,
               {{str::kAuto, kAuto},   {str::kDdr1600, 1600}, {str::kDdr1866, 1866}, {str::kDdr2133, 2133},
                {str::kDdr2400, 2400}, {str::kDdr2666, 2666}, {str::kDdr2733, 2733}, {str::kDdr2800, 2800},
                {str::kDdr2866, 2866}, {str::kDdr2933, 2933}, {str::kDdr3000, 3000}, {str::kDdr3066, 3066},
                {str::kDdr3133, 3133}, {str::kDdr3200, 3200}, {str::kDdr3266, 3266}, {str::kDdr3333, 3333},
                {str::kDdr3400, 3400}, {str::kDdr3466, 3466}, {str::kDdr3533, 3533}, {str::kDdr3600, 3600},
                {str::kDdr3733, 3733}, {str::kDdr3800, 3800}, {str::kDdr3866, 3866}, {str::kDdr4000, 4000},
                {str::kDdr4200, 4200}})
        .ResetRequired();
}

// These switches live in a variable of their own that is reached through the config access route,
// not in TuningSettings.
void AddPresetSwitches(FormsetBuilder& forms) {
    auto& overclock = forms.Declare<OcSettingsVariable>({.route = Route::ConfigAccess});
    forms.Checkbox(overclock.performanceBoost, {str::kPerformanceBoost, str::kPerformanceBoostHelp}, false)
        .ResetRequired();
    forms.Checkbox(overclock.powerSaving, {str::kPowerSaving, str::kPowerSavingHelp}, false).ResetRequired();
}

void AddDramTimings(FormsetBuilder& forms, TuningSettings& tuning) {
    // The same word in every language, since it is what gets stored.
    constexpr std::u16string_view kAutoText = u"Auto";
    // The timings are typed as text, so that one field can hold either a number or the word for
    // automatic. Consecutive callback ids tell the rows apart: the handler can subtract
    // FirstDramTiming to find the index in kTimings.
    for (size_t i = 0; i < std::size(kTimings); ++i)
        forms.String(tuning.timings[i], kTimings[i], str::kTimingAuto, kAutoText)
            .Callback(Nth(CallbackId::FirstDramTiming, i))
            .ResetRequired();
    AddSeparator(forms);
    forms
        .OneOf(tuning.commandRate, {str::kCommandRate, str::kCommandRateHelp}, kAuto,
               {{str::kAuto, kAuto}, {str::kRate1T, 1}, {str::kRate2T, 2}})
        .ResetRequired();
    forms.Checkbox(tuning.gearDown, {str::kGearDown, str::kGearDownHelp}, true).ResetRequired();
}

void AddPowerLimits(FormsetBuilder& forms, TuningSettings& tuning) {
    // The two limits have the same range, so the ranges alone can't keep them in order. The check
    // runs when the page is submitted, which lets the user change the two in either order: 100
    // watts sustained is refused against a peak of 88, and accepted once the peak is raised to 100
    // or more.
    forms.Numeric(tuning.sustainedWatts, {str::kSustainedPower, str::kSustainedPowerHelp}, 65, {35, 250})
        .ResetRequired()
        .NoSubmitIf(Exceeds(tuning.sustainedWatts, tuning.peakWatts), str::kSustainedAbovePeak);
    forms.Numeric(tuning.peakWatts, {str::kPeakPower, str::kPeakPowerHelp}, 88, {35, 250}).ResetRequired();
    // The default is also the maximum, so this limit can be lowered but not raised.
    forms.Numeric(tuning.thermalLimit, {str::kThermalLimit, str::kThermalLimitHelp}, 95, {60, 95}).ResetRequired();
    // A reset button acts on the form that holds it, so it has to stand on this page and leaves
    // the other tuning pages as they are.
    forms.ResetButton({str::kRestorePowerLimits, str::kRestorePowerLimitsHelp});
}

// The core voltage has its own mode, independent of the tuning mode: a fixed voltage or an offset
// can be set while the clocks are automatic.
void AddCoreVoltage(FormsetBuilder& forms, TuningSettings& tuning) {
    forms
        .OneOf(
            tuning.coreVoltageMode, {str::kCoreVoltage, str::kCoreVoltageHelp}, VoltageMode::Auto,
            {{str::kAuto, VoltageMode::Auto}, {str::kManual, VoltageMode::Manual}, {str::kOffset, VoltageMode::Offset}})
        .ResetRequired();
    // The override and the offset each appear in their own mode, and automatic shows neither. They
    // are separate fields, so switching the mode doesn't overwrite the other value.
    forms.SuppressIf(IsNot(tuning.coreVoltageMode, VoltageMode::Manual), [&] {
        // The third number is the step: the voltage moves in steps of 5 mV from 750 to 1550.
        forms.Numeric(tuning.coreMillivolts, {str::kCoreOverride, str::kCoreOverrideHelp}, 1200, {750, 1550, 5})
            .ResetRequired();
    });
    forms.SuppressIf(IsNot(tuning.coreVoltageMode, VoltageMode::Offset), [&] {
        forms.Numeric(tuning.coreOffset, {str::kCoreOffset, str::kCoreOffsetHelp}, 0, {-300, 300, 5}).ResetRequired();
    });
    forms
        .OneOf(tuning.loadLine, {str::kLoadLine, str::kLoadLineHelp}, kAuto,
               {{str::kAuto, kAuto}, {str::kRegular, 1}, {str::kMedium, 2}, {str::kHigh, 3}, {str::kExtreme, 4}})
        .ResetRequired();
    // Grayed out instead of hidden, so the row remains visible under manual tuning but can't be
    // changed there. The condition looks at the tuning mode, not at the core voltage mode above.
    forms.GrayOutIf(Is(tuning.mode, TuningMode::Manual), [&] {
        forms.Checkbox(tuning.spreadSpectrum, {str::kSpreadSpectrum, str::kSpreadSpectrumHelp}, true).ResetRequired();
    });
}

// Each rail offers a fixed list instead of a free number, which keeps the choice to the listed
// voltages. The option's value is the voltage in millivolts, so 1.35 V is stored as 1350, and 0
// leaves the rail automatic.
void AddRailVoltages(FormsetBuilder& forms, TuningSettings& tuning) {
    forms
        .OneOf(tuning.socMillivolts, {str::kSocVoltage, str::kSocVoltageHelp}, kAuto,
               {{str::kAuto, kAuto},
                {str::kVolts1000, 1000},
                {str::kVolts1050, 1050},
                {str::kVolts1100, 1100},
                {str::kVolts1150, 1150},
                {str::kVolts1200, 1200}})
        .ResetRequired();
    forms
        .OneOf(tuning.dramMillivolts, {str::kDramVoltage, str::kDramVoltageHelp}, kAuto,
               {{str::kAuto, kAuto},
                {str::kVolts1200, 1200},
                {str::kVolts1250, 1250},
                {str::kVolts1300, 1300},
                {str::kVolts1350, 1350},
                {str::kVolts1400, 1400},
                {str::kVolts1450, 1450},
                {str::kVolts1500, 1500}})
        .ResetRequired();
    forms
        .OneOf(tuning.chipsetMillivolts, {str::kChipsetVoltage, str::kChipsetVoltageHelp}, kAuto,
               {{str::kAuto, kAuto}, {str::kVolts1050, 1050}, {str::kVolts1100, 1100}})
        .ResetRequired();
    forms
        .OneOf(tuning.auxiliaryMillivolts, {str::kAuxiliaryVoltage, str::kAuxiliaryVoltageHelp}, kAuto,
               {{str::kAuto, kAuto}, {str::kVolts1800, 1800}, {str::kVolts1850, 1850}, {str::kVolts1900, 1900}})
        .ResetRequired();
    forms
        .OneOf(tuning.vppMillivolts, {str::kVppVoltage, str::kVppVoltageHelp}, kAuto,
               {{str::kAuto, kAuto}, {str::kVolts2500, 2500}, {str::kVolts2550, 2550}, {str::kVolts2600, 2600}})
        .ResetRequired();
}

}  // namespace

// The settings are declared once and passed by reference, so the questions on the tab and on its
// subpages edit the same variable. The preset switches are the exception and declare their own.
void AddTuningTab(FormsetBuilder& forms) {
    auto& tuning = DeclareSettings<TuningSettings>(forms, u"TuningSettings");
    forms.Form(form::kTuning, str::kTuningTab, [&] {
        AddClocks(forms, tuning);
        AddPresetSwitches(forms);
        forms.SubPage(page::kDramTimings, {str::kDramTimings, str::kDramTimingsHelp},
                      [&] { AddDramTimings(forms, tuning); });
        forms.SubPage(page::kPowerLimits, {str::kPowerLimits, str::kPowerLimitsHelp},
                      [&] { AddPowerLimits(forms, tuning); });
        AddSeparator(forms);
        AddCoreVoltage(forms, tuning);
        AddRailVoltages(forms, tuning);
    });
}

}  // namespace ovani::board
