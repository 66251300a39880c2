#include "setupui/easy/easy_mode.h"

#include <array>

#include "engine/hii/strings.h"
#include "engine/text/color_sequence.h"
#include "engine/ui/messages.h"
#include "gui/charts/line_graph.h"
#include "gui/containers/page_container.h"
#include "gui/controls/busy_spinner.h"
#include "gui/layout/flow_layout.h"
#include "include/font_files.h"
#include "platform/base/debug.h"
#include "setupui/advanced/frame.h"
#include "setupui/advanced/header_buttons.h"
#include "setupui/board/board_info.h"
#include "setupui/board/fan_tuning.h"
#include "setupui/board/storage_lines.h"
#include "setupui/board/working_variable.h"
#include "setupui/dialogs/boot_menu.h"
#include "setupui/easy/easy_controls.h"
#include "setupui/easy/easy_ids.h"
#include "setupui/exit/exit_actions.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/advanced_mode.h"
#include "strings/easy_mode.h"

namespace ovani {
namespace {

using namespace easy;
using enum Attribute;
using Type = GuiControlType;

constexpr auto kTrendChart = ImageSource::FromPackage(1793);
constexpr auto kFanChartPicture = ImageSource::FromPackage(1794);
constexpr auto kEasyTitle = ImageSource::FromPackage(1827);

constexpr int kBandY = 86;
constexpr int kDramBandY = 222;
constexpr int kFanBandY = 452;
constexpr int kLeftWidth = 726;

constexpr ovani::GraphSettings kTrendSettings{.kind = ovani::GraphSettings::Kind::Trend, .fullScale = 100};
constexpr ovani::GraphSettings kCurveSettings{.kind = ovani::GraphSettings::Kind::FanCurve, .fullScale = 100};
constexpr int kFanChartInsetX = 17;
constexpr int kFanChartInsetY = 13;

constexpr Style kGroupTitle{&theme::kHeading};
constexpr Style kLine{&theme::kBodyText, {{FontSize, theme::kSmallSize}}};
constexpr Style kFigure{&theme::kTitle, {{FontSize, theme::kFigureSize}}};
constexpr Style kBand{&theme::kPanelArea};
constexpr Style kBottomButton{&theme::kFlatButton};
constexpr Box kBottomBox{.width = 150, .height = 26};

void OnDefaultsButton() {
    if (IsShown(AdvancedFrame()) || Features().isEasyModeShown()) ConfirmLoadOptimizedDefaults();
}

constexpr PageRow kEasyTop[] = {
    {.control = Type::Page,
     .box = kFullScreen,
     .style = {&theme::kOpaquePage, {{Attribute::NavigationMode, NavigationMode::Row}}},
     .item = nullptr},  // replaced by EasyRoot
    {.control = Type::StateImage, .style = {&theme::kBackdrop}},
    {.id = kLogo, .control = Type::StateImage, .style = {&theme::kMakerLogo}},
    {.control = Type::StateImage, .box = {126, 19, 360, 19}, .style = {nullptr, {{Image, kEasyTitle}}}},
    {.control = Type::StateImage, .box = {0, 79, kDesignWidth, 1}, .style = {&theme::kRuleLine}},
    {.control = Type::StateImage, .box = {0, 700, kDesignWidth, 1}, .style = {&theme::kRuleLine}},

};

/// A read-out after its caption. The caption is read in the language in use whenever the page's texts are.
class CaptionedReading final : public BoardItem {
public:
    explicit CaptionedReading(const PageRow& row) : BoardItem(row), caption_(row.text) {}

    GuiValue GetNodeText() override {
        if (!Value().IsText() || Value().Text().empty()) return Value();
        return GetString(caption_) + std::u16string(Value().Text());
    }

private:
    efi::StringId caption_;
};

constexpr PageRow kEasyBottom[] = {
    // The facts, the processor's temperature and the two large figures.
    {.control = Type::StateImage, .box = {0, kBandY, kLeftWidth, 128}, .style = {&kBand}},
    {.id = kInformation, .control = Type::Page, .box = {18, kBandY + 6, 290, 120}},
    {.parent = kInformation,
     .control = Type::Label,
     .box = {0, 0, 290},
     .style = {&kGroupTitle},
     .text = str::kInformation},
    {.id = kModelLine, .parent = kInformation, .control = Type::Label, .box = {0, 26, 290}, .style = {&kLine}},
    {.id = kProcessorLine, .parent = kInformation, .control = Type::Label, .box = {0, 44, 290}, .style = {&kLine}},
    {.id = kSpeedLine,
     .parent = kInformation,
     .control = Type::Label,
     .box = {0, 80, 290},
     .style = {&kLine},
     .text = str::kSpeedPrefix,
     .item = MakeItem<CaptionedReading>},
    {.id = kMemoryLine,
     .parent = kInformation,
     .control = Type::Label,
     .box = {0, 98, 290},
     .style = {&kLine},
     .text = str::kMemoryPrefix,
     .item = MakeItem<CaptionedReading>},
    {.id = kTemperatureGroup, .control = Type::Page, .box = {318, kBandY + 6, 200, 120}},
    {.parent = kTemperatureGroup,
     .control = Type::Label,
     .box = {0, 0, 200},
     .style = {&kGroupTitle},
     .text = str::kCpuTemperatureTitle},
    {.id = kTemperatureGraph,
     .parent = kTemperatureGroup,
     .control = Type::LineGraph,
     .box = {0, 30, 200, 80},
     .style = {nullptr, {{Image, kTrendChart}, {Attribute::GraphSettings, &kTrendSettings}}}},
    {.id = kTemperatureText,
     .parent = kTemperatureGroup,
     .control = Type::Label,
     .box = {128, 34, 68},
     .style = {&theme::kTitle, {{TextAlign, theme::kAlignEnd}}}},
    {.id = kVoltageGroup, .control = Type::Page, .box = {540, kBandY + 6, 180, 120}},
    {.parent = kVoltageGroup,
     .control = Type::Label,
     .box = {0, 0, 180},
     .style = {&theme::kNote},
     .text = str::kCoreVoltageTitle},
    {.id = kCoreVoltage, .parent = kVoltageGroup, .control = Type::Label, .box = {0, 18, 180}, .style = {&kFigure}},
    {.parent = kVoltageGroup,
     .control = Type::Label,
     .box = {0, 60, 180},
     .style = {&theme::kNote},
     .text = str::kBoardTemperatureTitle},
    {.id = kBoardTemperature,
     .parent = kVoltageGroup,
     .control = Type::Label,
     .box = {0, 78, 180},
     .style = {&kFigure}},

    // The memory and the drives.
    {.control = Type::StateImage, .box = {0, kDramBandY, kLeftWidth, 222}, .style = {&kBand}},
    {.id = kDram, .control = Type::Page, .box = {18, kDramBandY + 6, 340, 140}},
    {.parent = kDram, .control = Type::Label, .box = {0, 0, 340}, .style = {&kGroupTitle}, .text = str::kDramStatus},
    {.id = kFirstDimm, .parent = kDram, .control = Type::Label, .box = {0, 28, 340}, .style = {&kLine}},
    {.id = kFirstDimm + 1, .parent = kDram, .control = Type::Label, .box = {0, 48, 340}, .style = {&kLine}},
    {.id = kFirstDimm + 2, .parent = kDram, .control = Type::Label, .box = {0, 68, 340}, .style = {&kLine}},
    {.id = kFirstDimm + 3, .parent = kDram, .control = Type::Label, .box = {0, 88, 340}, .style = {&kLine}},
    {.id = kMemoryProfile, .control = Type::Page, .box = {18, kDramBandY + 146, 340, 70}},
    {.parent = kMemoryProfile,
     .control = Type::Label,
     .box = {0, 0, 120},
     .style = {&kGroupTitle},
     .text = str::kMemoryProfileTitle},
    {.id = kProfileDropDown,
     .parent = kMemoryProfile,
     .control = Type::DropDown,
     .box = {120, 0, 170, 28},
     .style = {&theme::kDropDown},
     .valueType = GuiValueType::OneOf,
     .handler = OnMemoryProfileChanged,
     .item = MakeProfileDropDown},
    {.id = kProfileText, .parent = kMemoryProfile, .control = Type::Label, .box = {0, 36, 340}, .style = {&kLine}},
    {.id = kSata, .control = Type::Page, .box = {372, kDramBandY + 6, 346, 210}},
    {.parent = kSata,
     .control = Type::Label,
     .box = {0, 0, 346},
     .style = {&kGroupTitle},
     .text = str::kSataInformation},
    {.id = kSataList,
     .parent = kSata,
     .control = Type::Flow,
     .box = {0, 28, 346, 180},
     .style = {nullptr, {{LayoutGapY, 4}}}},

    // The fans.
    {.control = Type::StateImage, .box = {0, kFanBandY, kLeftWidth, 240}, .style = {&kBand}},
    {.id = kFans, .control = Type::Page, .box = {18, kFanBandY + 6, 700, 230}},
    {.parent = kFans, .control = Type::Label, .box = {0, 0, 300}, .style = {&kGroupTitle}, .text = str::kFanProfile},
    {.id = kFanRows,
     .parent = kFans,
     .control = Type::Flow,
     .box = {0, 34, 300, 160},
     .style = {nullptr, {{LayoutGapY, 8}}}},
    {.parent = kFans,
     .control = Type::Label,
     .box = {353, 0, 270},
     .style = {&theme::kBodyText},
     .text = str::kCpuFanTitle},
    {.parent = kFans,
     .control = Type::StateImage,
     .box = {353, 24, 270, 169},
     .style = {nullptr, {{Image, kFanChartPicture}}}},
    {.id = kFanChart,
     .parent = kFans,
     .control = Type::LineGraph,
     .box = {353, 24, 270, 169},
     .style = {nullptr,
               {{Attribute::GraphSettings, &kCurveSettings},
                {ChartOriginX, kFanChartInsetX},
                {ChartOriginY, kFanChartInsetY},
                {LineColor, theme::kAccent}}}},
    {.parent = kFans,
     .control = Type::Button,
     .box = {353, 198, 160, 28},
     .style = {&theme::kButton},
     .text = str::kFanPageButton,
     .handler = [] { Features().openFanPage(); },
     .tag = str::kFanPageTip,
     .item = MakeItem<TooltipButton>},

    // The right-hand column: tuning and boot priority.
    {.control = Type::StateImage, .box = {kLeftWidth + 1, 80, 1, 620}, .style = {&theme::kRuleLine}},
    {.id = kRightColumn, .control = Type::Page, .box = {727, 80, 297, 620}},
    {.id = kTuning, .parent = kRightColumn, .control = Type::Page, .box = {0, 6, 297, 228}},
    {.parent = kTuning,
     .control = Type::Label,
     .box = {14, 0, 270},
     .style = {&kGroupTitle},
     .text = str::kTuningTitle},
    {.parent = kTuning,
     .control = Type::Label,
     .box = {14, 24, 270},
     .style = {&theme::kNote},
     .text = str::kTuningHelp},
    {.parent = kTuning,
     .control = Type::Label,
     .box = {14, 66, 80},
     .style = {&theme::kNote},
     .text = str::kTuningEnergySaving},
    {.parent = kTuning,
     .control = Type::Label,
     .box = {110, 66, 80},
     .style = {&theme::kNote, {{TextAlign, 1}}},
     .text = str::kTuningQuiet},
    {.parent = kTuning,
     .control = Type::Label,
     .box = {200, 66, 84},
     .style = {&theme::kNote, {{TextAlign, 2}}},
     .text = str::kTuningPerformance},
    {.id = kPresetPicture,
     .parent = kTuning,
     .control = Type::Picture,
     .box = {24, 100, 50, 50},
     .style = {nullptr, {{ReportHover, true}}},
     .handler = OnTuningPresetNext},
    {.id = kPresetScene,
     .parent = kTuning,
     .control = Type::Picture,
     .box = {110, 88, 90, 80},
     .style = {nullptr, {{ReportHover, true}}},
     .handler = OnTuningPresetNext},
    {.parent = kTuning,
     .control = Type::Button,
     .box = {52, 180, 24, 24},
     .style = {nullptr,
               {{Image, ImageSource::FromPackage(1289)},
                {FocusedImage, ImageSource::FromPackage(1290)},
                {HoverImage, ImageSource::FromPackage(1290)}}},
     .handler = OnTuningPresetPrevious},
    {.id = kPresetName,
     .parent = kTuning,
     .control = Type::Button,
     .box = {82, 178, 134, 28},
     .style = {&theme::kButton},
     .handler = OnTuningPresetNext},
    {.parent = kTuning,
     .control = Type::Button,
     .box = {222, 180, 24, 24},
     .style = {nullptr,
               {{Image, ImageSource::FromPackage(1297)},
                {FocusedImage, ImageSource::FromPackage(1298)},
                {HoverImage, ImageSource::FromPackage(1298)}}},
     .handler = OnTuningPresetNext},
    {.id = kBootPanel, .parent = kRightColumn, .control = Type::Page, .box = {0, 236, 297, 330}},
    {.parent = kBootPanel, .control = Type::StateImage, .box = {0, 0, 297, 1}, .style = {&theme::kRuleLine}},
    {.parent = kBootPanel,
     .control = Type::Label,
     .box = {14, 10, 160},
     .style = {&kGroupTitle},
     .text = str::kBootPriority},
    {.parent = kBootPanel,
     .control = Type::Button,
     .box = {184, 8, 100, 24},
     .style = {&theme::kButton, {{FontSize, theme::kSmallSize}}},
     .text = str::kSwitchAll,
     .handler = OnSwitchAllBootList},
    {.parent = kBootPanel,
     .control = Type::Label,
     .box = {14, 36, 270},
     .style = {&theme::kNote},
     .text = str::kBootPriorityHint},
    {.id = kBootGrid,
     .parent = kBootPanel,
     .control = Type::Grid,
     .box = {13, 62, 271, 262},
     .valueType = GuiValueType::None,
     .handler = OnBootListReordered},
    {.parent = kRightColumn,
     .control = Type::Button,
     .box = {74, 578, 150, 28},
     .style = {&theme::kButton},
     .text = str::kBootMenuButton,
     .handler = OpenBootMenuPopup},

    // The bottom bar.
    {.id = kBottomBar,
     .control = Type::Flow,
     .box = {0, 708, kDesignWidth, 29},
     .style = {nullptr, {{Attribute::FlowMode, FlowMode::BottomRight}}}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomBox,
     .style = {&kBottomButton},
     .text = str::kDefaultsButton,
     .handler = OnDefaultsButton},
    {.parent = kBottomBar, .control = Type::StateImage, .style = {&theme::kDivider}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomBox,
     .style = {&kBottomButton},
     .text = str::kSaveExitButton,
     .handler = OnSaveKey},
    {.parent = kBottomBar, .control = Type::StateImage, .style = {&theme::kDivider}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomBox,
     .style = {&kBottomButton},
     .text = str::kAdvancedModeButton,
     .handler = [] { Features().leaveEasyMode(); }},
    {.parent = kBottomBar, .control = Type::StateImage, .style = {&theme::kDivider}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomBox,
     .style = {&kBottomButton},
     .text = str::kFaqButton,
     .item = MakeItem<FaqButton>},
};

// The read-outs that the refresh renews, one a second: the three fans, then the two large figures.
struct Refreshed {
    DashboardItem reading;
    NodeId node;  // 0 for a fan row's speed
};
constexpr Refreshed kRefreshed[] = {
    {DashboardItem::FirstFan, 0},
    {DashboardItem::SecondFan, 0},
    {DashboardItem::ThirdFan, 0},
    {DashboardItem::CoreVoltage, kCoreVoltage},
    {DashboardItem::MotherboardTemperature, kBoardTemperature},
};
constexpr size_t kGraphEvery = std::size(kRefreshed);

constexpr efi::StringId kFanNames[kDashboardFanCount] = {str::kCpuFanName, str::kChassis1FanName,
                                                         str::kChassis2FanName};

struct FanRow {
    WeakNode spinner;
    WeakNode speed;
    int64_t rpm = 0;
};

struct EasyState {
    WeakNode page;
    std::array<FanRow, kDashboardFanCount> fans{};
    size_t position = 0;
    bool shownBefore = false;
    FanCurveRecord chartRecord{};
};
EasyState easyState;

ItemNode& Page() { return *easyState.page; }
BoardItem& Row(NodeId id) { return BoardItemOf(Page(), id); }

void SetText(NodeId id, std::u16string text) { Row(id).SetValue(std::move(text)); }

void SetReading(NodeId id, DashboardItem item) {
    if (auto text = GetDashboardText(item)) SetText(id, text->text);
}

void FillTexts() {
    SetReading(kModelLine, DashboardItem::Model);
    SetReading(kProcessorLine, DashboardItem::Processor);
    SetReading(kSpeedLine, DashboardItem::ProcessorSpeed);
    SetReading(kMemoryLine, DashboardItem::MemorySummary);
    SetReading(kTemperatureText, DashboardItem::ProcessorTemperature);
    for (const Refreshed& refreshed : kRefreshed) {
        if (refreshed.node) SetReading(refreshed.node, refreshed.reading);
    }
    for (size_t slot = 0; slot < kDimmSlotCount; ++slot)
        SetText(static_cast<NodeId>(kFirstDimm + slot), FormatDimmInfo(slot));
}

void BuildStorageRows() {
    ItemNode& list = *FindNodeById(Page(), kSataList);
    for (size_t line = 0; line < kStorageLineCount; ++line) {
        ItemNode& row = AppendRow(list, {.id = static_cast<NodeId>(kFirstStorageLine + line),
                                         .control = Type::Label,
                                         .box = {.width = 346},
                                         .style = {&kLine},
                                         .valueType = GuiValueType::Text});
        row.Board().SetValue(GetStorageLine(line));
    }
}

void BuildFanRows() {
    ItemNode& rows = *FindNodeById(Page(), kFanRows);
    for (size_t fan = 0; fan < kDashboardFanCount; ++fan) {
        ItemNode& row = AppendRow(
            rows, {.control = Type::Flow, .box = {.width = 300, .height = 44}, .style = {nullptr, {{LayoutGapX, 12}}}});
        easyState.fans[fan].spinner =
            AppendRow(row, {.control = Type::BusySpinner, .box = {.width = 31, .height = 31}});
        AppendRow(row, {.control = Type::Label,
                        .box = {.width = 110, .height = 31},
                        .style = {&theme::kBodyText, {{TextAlignY, theme::kAlignCentre}}},
                        .text = kFanNames[fan]});
        ItemNode& speed = AppendRow(row, {.control = Type::Label,
                                          .box = {.width = 120, .height = 31},
                                          .style = {&theme::kTitle, {{TextAlignY, theme::kAlignCentre}}},
                                          .valueType = GuiValueType::Text});
        easyState.fans[fan].speed = speed;
        if (auto text = GetDashboardText(kRefreshed[fan].reading)) {
            speed.Board().SetValue(text->text);
            easyState.fans[fan].rpm = text->raw;
        }
    }
}

/// A fan that stands still shows the stopped picture; a slow one turns in the slow sequence.
void UpdateFanSpinners(bool run) {
    for (const FanRow& fan : easyState.fans) {
        auto* spinner = fan.spinner ? fan.spinner->WidgetAs<CBusySpinner>() : nullptr;
        if (!spinner) continue;
        if (fan.rpm > 0 && run) {
            spinner->SetStoppedImage(0);
            spinner->SetSpinnerStyle(fan.rpm <= 999 ? SpinnerStyle::Slow : SpinnerStyle::Fast);
            spinner->RunSpinner(true);
        } else {
            spinner->SetStoppedImage(fan.rpm == 0 ? CBusySpinner::kStoppedFanImage : 0);
            spinner->RunSpinner(false);
        }
    }
}

uint16_t TemperatureSample() {
    return static_cast<uint16_t>(std::clamp<int64_t>(GetPlatformValue(PlatformItem::ProcessorCelsius), 0, 100));
}

void RefreshEasyFanChart() {
    const FanCurveRecord* cpu = LiveFanRecord(FanItemOf(0));
    auto* chart = FindNodeById(Page(), kFanChart)->WidgetAs<CLineGraph>();
    if (!cpu || !chart) return;
    chart->SetCurveRecord(chart->GetChartScale().RecordToChartPixels(*cpu));
}

/// Each second one read-out is renewed; every fifth the graph gains a sample and its figure is renewed.
void EasyModeRefreshTick() {
    if (!IsShown(easyState.page)) return;
    if (easyState.position == kGraphEvery) easyState.position = 0;
    const Refreshed& refreshed = kRefreshed[easyState.position];
    if (auto text = GetDashboardText(refreshed.reading)) {
        if (refreshed.node) {
            SetText(refreshed.node, text->text);
        } else {
            FanRow& fan = easyState.fans[easyState.position];
            fan.rpm = text->raw;
            if (fan.speed) fan.speed->Board().SetValue(text->text);
        }
    }
    if (++easyState.position == kGraphEvery) {
        UpdateFanSpinners(true);
        if (auto* graph = FindNodeById(Page(), kTemperatureGraph)->WidgetAs<CLineGraph>())
            graph->AddSample(TemperatureSample());
        SetReading(kTemperatureText, DashboardItem::ProcessorTemperature);
    }
    SyncNodeWidgets(Page());
}

class EasyRoot final : public BoardItem {
public:
    using BoardItem::BoardItem;

    bool OnBack() override {
        Features().confirm(msg::kExitWithoutSaving, ConfirmAction::ExitWithoutSaving);
        return true;
    }
    void OnTick() override { EasyModeRefreshTick(); }
};

void BuildEasyModePage() {
    std::array<PageRow, std::size(kEasyTop)> rows;
    std::copy(std::begin(kEasyTop), std::end(kEasyTop), rows.begin());
    rows[0].item = MakeItem<EasyRoot>;
    std::vector<NodeId> omitted{kHeaderFavouritesButton, kHeaderFanButton};
    if (IsMakerLogoHidden()) omitted.push_back(kLogo);
    if (const auto setup = ReadWorkingVariable<SetupVariable>(); setup && setup->sataMode == SataMode::Raid)
        omitted.push_back(kSata);
    easyState.page = BuildJoinedPage({rows, HeaderRows(), kEasyBottom}, omitted);
    for (const Refreshed& refreshed : kRefreshed) {
        if (refreshed.node) Row(refreshed.node).SetValue(u"");
    }
    if (FindNodeById(Page(), kSataList)) BuildStorageRows();
    BuildFanRows();
    FillTexts();
    PrepareEasyControls(Page());
}

/// The graph starts level at the temperature of the moment, rather than climbing from zero.
void StartTemperatureGraph() {
    auto* graph = FindNodeById(Page(), kTemperatureGraph)->WidgetAs<CLineGraph>();
    if (!graph) return;
    const uint16_t sample = TemperatureSample();
    for (size_t i = 0; i < graph->GetSamples().size(); ++i) graph->AddSample(sample);
}

/// What the page first shows, line by line, for a reader of the log who has no screen at hand.
void LogDashboard() {
    std::vector<NodeId> lines = {kModelLine,       kProcessorLine, kSpeedLine,       kMemoryLine,
                                 kTemperatureText, kCoreVoltage,   kBoardTemperature};
    for (size_t line = 0; line < kStorageLineCount && FindNodeById(Page(), kSataList); ++line)
        lines.push_back(static_cast<NodeId>(kFirstStorageLine + line));
    for (const NodeId id : lines) DebugPrint("Easy mode: %s\n", StripColorSequences(Row(id).GetNodeText().Text()));
    for (size_t fan = 0; fan < kDashboardFanCount; ++fan) {
        if (const ItemNode* speed = easyState.fans[fan].speed)
            DebugPrint("Easy mode: %s %s\n", GetString(kFanNames[fan]), speed->Board().Value().Text());
    }
}

void ShowEasyModePage() {
    if (!easyState.page) BuildEasyModePage();
    ItemNode& page = Page();
    RefreshEasyControls(page);
    FillTexts();
    RefreshAndSync(page);
    SwitchToPage(page);
    if (!easyState.shownBefore) StartTemperatureGraph();
    InitFanTuning();
    RefreshEasyFanChart();
    UpdateFanSpinners(true);
    if (!easyState.shownBefore) LogDashboard();
    easyState.shownBefore = true;
    DebugPrint("Setup mode: easy\n");
}

void LeaveEasyModeToAdvanced() {
    UpdateFanSpinners(false);
    CommitEasyControls();
    ShowAdvancedFrame();
    DebugPrint("Setup mode: advanced\n");
}

bool IsEasyModeShown() { return IsShown(easyState.page); }

ItemNode* EasyModeLedButton() { return easyState.page ? FindNodeById(Page(), kHeaderLedButton) : nullptr; }

void ForgetEasyMode() { easyState = {}; }

void CommitIfShown() {
    if (IsEasyModeShown()) CommitEasyControls();
}

}  // namespace

void BindEasyMode(SetupFeatures& features) {
    features.showEasyMode = ShowEasyModePage;
    features.leaveEasyMode = LeaveEasyModeToAdvanced;
    features.isEasyModeShown = IsEasyModeShown;
    features.easyModeLedButton = EasyModeLedButton;
    features.listingChanges.push_back(CommitIfShown);
    features.savingToLeave.push_back(CommitIfShown);
    features.defaultsLoaded.push_back(DropEasyControls);
    features.changesDiscarded.push_back(DropEasyControls);
    features.profileLoaded.push_back(DropEasyControls);
    features.closing.push_back(ForgetEasyMode);
}

}  // namespace ovani
