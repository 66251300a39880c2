/*
 * Builds the panel and then renews its values from the toolkit's ticks. `kGroups` drives both
 * sides: `BuildMonitorPanel` makes a value label for each row and registers it with the
 * `MonitorArea`, and `ReadingAt` walks the same table to find what a position measures. Both must
 * keep the same order, or a value appears under another row's label.
 */
#include "setupui/monitor/hardware_monitor.h"

#include <array>
#include <span>

#include "include/font_files.h"
#include "setupui/board/board_info.h"
#include "setupui/board/dram_readouts.h"
#include "setupui/session/features.h"
#include "setupui/session/pointer_device.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_table.h"
#include "strings/hardware_monitor.h"

namespace ovani {
namespace {

using enum Attribute;
using Type = GuiControlType;

struct MonitorRow {
    efi::StringId label;
    DashboardItem reading;
};

struct MonitorGroup {
    efi::StringId title;
    std::span<const MonitorRow> rows;
};

constexpr MonitorRow kCpuRows[] = {
    {str::kCpuFrequency, DashboardItem::ProcessorSpeed}, {str::kCpuTemperature, DashboardItem::ProcessorTemperature},
    {str::kBaseClock, DashboardItem::BaseClock},         {str::kCpuRatio, DashboardItem::Ratio},
    {str::kCoreVoltage, DashboardItem::CoreVoltage},
};
constexpr MonitorRow kMemoryRows[] = {
    {str::kMemoryFrequency, DashboardItem::DramSpeed},
    {str::kMemoryVoltage, DashboardItem::DramVoltage},
    {str::kMemoryCapacity, DashboardItem::MemorySize},
};
constexpr MonitorRow kVoltageRows[] = {
    {str::kRail12V, DashboardItem::Rail12V},
    {str::kRail5V, DashboardItem::Rail5V},
    {str::kRail3V3, DashboardItem::Rail3V3},
};
constexpr MonitorGroup kGroups[] = {
    {str::kMonitorCpu, kCpuRows},
    {str::kMonitorMemory, kMemoryRows},
    {str::kMonitorVoltage, kVoltageRows},
};
// Sizes the arrays of `MonitorArea`: 5 + 3 + 3 = 11. A new group has to be added to this sum as
// well as to `kGroups`, since `AddValue` relies on it.
constexpr size_t kReadoutCount = std::size(kCpuRows) + std::size(kMemoryRows) + std::size(kVoltageRows);

// Two halves fill a row: 78 + 78 = 156.
constexpr int kHalfWidth = 78;
constexpr int kFullWidth = 156;
constexpr int kGroupWidth = 162;
// At the tick of the toolkit's timers: one read-out each 100 ms, all of them shown every 1.2 seconds.
constexpr int kTicksPerReadout = 1;

constexpr Style kGroupTitle{&theme::kHeading, {{Font, kBoldFontFile}}};
constexpr Style kRowLabel{&theme::kNote};
constexpr Style kRowValue{&theme::kBodyText, {{TextColor, theme::kBrightText}}};

/// The panel's area: renews one read-out a tick, and shows them all once they have each been renewed.
class MonitorArea final : public BoardItem {
public:
    using BoardItem::BoardItem;

    void AddValue(BoardItem& value) { values_[count_++] = &value; }

    // Ticks 1 to 11 read positions 0 to 10. Tick 12 finds position 11 equal to the count, shows
    // all eleven, starts over and reads position 0 in the same call, so the next showing comes at
    // tick 23.
    void OnTick() override {
        // A busy pointer pauses the round without losing its place.
        if (IsPointerBusy() || count_ == 0) return;
        if (position_ == count_) {
            for (size_t i = 0; i < count_; ++i) values_[i]->SetValue(readings_[i]);
            SyncNodeWidgets(Node());
            position_ = 0;
        }
        // A read-out that yields no text keeps the reading of the round before.
        if (auto text = GetDashboardText(ReadingAt(position_))) readings_[position_] = std::move(text->text);
        ++position_;
    }

private:
    // Position 6 passes the five CPU rows, which leaves 1, the memory voltage. A position beyond
    // the last row gives `Unmeasured`.
    static DashboardItem ReadingAt(size_t position) {
        for (const MonitorGroup& group : kGroups) {
            if (position < group.rows.size()) return group.rows[position].reading;
            position -= group.rows.size();
        }
        return DashboardItem::Unmeasured;
    }

    // Not owned: the items belong to the value labels and must stay alive for as long as ticks
    // arrive.
    std::array<BoardItem*, kReadoutCount> values_{};
    std::array<std::u16string, kReadoutCount> readings_{};
    size_t count_ = 0;
    size_t position_ = 0;
};

// The `item` given here is what makes the cast to `MonitorArea` in `BuildMonitorPanel` valid.
constexpr PageRow kAreaRow{.control = Type::Page,
                           .box = {.width = 168, .height = 560},
                           .style = {nullptr, {{RefreshTicks, kTicksPerReadout}}},
                           .item = MakeItem<MonitorArea>};
constexpr PageRow kListRow{
    .control = Type::Flow, .box = {.width = 168, .height = 560}, .style = {nullptr, {{LayoutGapY, 4}}}};
constexpr PageRow kTitleRow{.control = Type::Label, .box = {.width = 141, .height = 20}, .style = {&kGroupTitle}};
constexpr PageRow kSeparatorRow{
    .control = Type::StateImage, .box = {.width = kGroupWidth, .height = 1}, .style = {&theme::kRuleLine}};

void AppendReadout(ItemNode& list, MonitorArea& area, const MonitorRow& row, int width) {
    ItemNode& cell = AppendRow(list, {.control = Type::Flow, .box = {.width = width, .height = 40}});
    AppendRow(
        cell,
        {.control = Type::Label, .box = {.width = width, .height = 16}, .style = {&kRowLabel}, .text = row.label});
    ItemNode& value = AppendRow(cell, {.control = Type::Label,
                                       .box = {.width = width, .height = 18},
                                       .style = {&kRowValue},
                                       .valueType = GuiValueType::Text});
    // Stands until the first full round is shown.
    value.Board().SetValue(u"N/A");
    area.AddValue(value.Board());
}

void BuildMonitorPanel(ItemNode& frameList) {
    ItemNode& areaNode = AppendRow(frameList, kAreaRow);
    auto& area = static_cast<MonitorArea&>(areaNode.Board());
    ItemNode& list = AppendRow(areaNode, kListRow);
    bool first = true;
    for (const MonitorGroup& group : kGroups) {
        // An empty group is skipped ahead of the separator, so rules appear only between groups
        // that are drawn.
        if (group.rows.empty()) continue;
        if (!first) AppendRow(list, kSeparatorRow);
        first = false;
        PageRow title = kTitleRow;
        title.text = group.title;
        AppendRow(list, title);
        // Rows pair up in two columns; the last of an odd number spans both.
        for (size_t i = 0; i < group.rows.size(); ++i) {
            // Of the five CPU rows, 0 to 3 are half wide and row 4 is full; of three rows, row 2
            // is.
            const bool alone = i + 1 == group.rows.size() && group.rows.size() % 2 == 1;
            AppendReadout(list, area, group.rows[i], alone ? kFullWidth : kHalfWidth);
        }
    }
}

}  // namespace

void BindHardwareMonitor(SetupFeatures& features) {
    features.buildMonitorPanel = BuildMonitorPanel;
    features.dramReadoutCount = IsDramTimingItem;
    features.dramReadoutText = FormatDramTimingItem;
    features.dataLoaded.push_back(InitBoardInformation);
    // The same snapshot is registered for four events: loaded data, loaded defaults, discarded
    // changes and a loaded profile.
    features.dataLoaded.push_back(SnapshotTuningPreset);
    features.defaultsLoaded.push_back(SnapshotTuningPreset);
    features.changesDiscarded.push_back(SnapshotTuningPreset);
    features.profileLoaded.push_back(SnapshotTuningPreset);
}

}  // namespace ovani
