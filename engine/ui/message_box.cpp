#include "engine/ui/message_box.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/post_state.h"
#include "engine/text/layout.h"
#include "engine/ui/action.h"
#include "platform/base/format.h"
#include "strings/messages.h"

namespace ovani {
namespace {

constexpr int kMaxWidth = 45;
constexpr int kMinProgressWidth = 12;
constexpr int kLegendMargins = 8;
constexpr int kMaxStandardButtonCells = 10;
constexpr int kRowsAboveText = 2;  // the border and a blank row; there are as many below
constexpr int kButtonRows = 2;     // the divider and the buttons

TextAttribute BoxColors(BoxColor color) {
    switch (color) {
        case BoxColor::BlueOnGray:
            return ink::kBlue | paper::kLightGray;
        case BoxColor::Green:
            return ink::kWhite | paper::kGreen;
        case BoxColor::Red:
        case BoxColor::CriticalRed:
            return ink::kWhite | paper::kRed;
        case BoxColor::Gray:
        case BoxColor::AlternateGray:
            return ink::kWhite | paper::kLightGray;
        default:
            return ink::kWhite | paper::kBlue;
    }
}

TextAlignment AlignmentOf(BoxType type) {
    const auto alignment = static_cast<TextAlignment>(static_cast<uint8_t>(type) >> 4);
    return alignment > TextAlignment::Right ? TextAlignment::Center : alignment;
}

BoxType LayoutOf(const MessageBoxContent& content) {
    const BoxType layout = ButtonLayout(content.type);
    return layout == BoxType::Custom && content.customButtons.empty() ? BoxType::Ok : layout;
}

std::vector<std::u16string> ButtonLabels(const MessageBoxContent& content) {
    const auto label = [](StringId id) { return std::u16string(FitText(GetString(id), kMaxStandardButtonCells)); };
    switch (LayoutOf(content)) {
        case BoxType::Ok:
            return {label(str::kOk)};
        case BoxType::OkCancel:
            return {label(str::kOk), label(str::kCancel)};
        case BoxType::YesNo:
            return {label(str::kYes), label(str::kNo)};
        case BoxType::Custom:
            return content.customButtons;
        default:
            return {};
    }
}

// The bar grows in equal steps, so the number of blocks on the way to 100 % has to divide 100, or nearly.
int ProgressBlocks(int percent, int room) {
    if (percent == 100) return room;
    int steps = room;
    while (100 % steps != 0 && 99 % steps != 0 && 98 % steps != 0) --steps;
    return std::min(percent / (100 / steps), room);
}

}  // namespace

UiMessageBox::UiMessageBox(MessageBoxContent content)
    : layout_(LayoutOf(content)), buttons_(ButtonLabels(content)), openedIn_(CurrentPostState()) {
    if (openedIn_ == PostState::Booting) {
        ScreenClearGraphics();
        ScreenClear();
    }
    covered_ = ScreenSnapshotSave();

    const TextAttribute colors = BoxColors(content.color);
    SetAttributes(colors & ink::kMask, colors & paper::kMask);
    memo_.SetAttributes(foreground_, background_);
    memo_.SetAlignment(AlignmentOf(content.type));
    title_ = std::move(content.title);
    if (!HasButtons()) legend_ = std::move(content.legend);
    area_.width = ChooseWidth(content.text);
    SetText(std::move(content.text));
}

UiMessageBox::~UiMessageBox() {
    const PostState state = CurrentPostState();
    if (state == PostState::InSetup && openedIn_ == state) {
        ScreenSnapshotRestore(std::move(covered_));
        return;
    }
    ScreenSnapshotRestoreArea(*covered_, FrameFootprint(area_));
    // A box that is closed by a timer can outlive its screen, and must not draw over the setup or a boot loader.
    if (state == openedIn_ || state < PostState::SetupEntered) ScreenFlush();
}

int UiMessageBox::ChooseWidth(std::u16string_view text) const {
    int width = std::max(WidestLineCells(text), TextCells(title_)) + kSideMargins;
    if (TextCells(legend_) + kSideMargins > width) width = TextCells(legend_) + kLegendMargins;
    if (layout_ == BoxType::Progress) width = std::max(width, kMinProgressWidth);
    while (width < kMaxWidth && !ButtonsFit(width)) ++width;
    return std::min(width, kMaxWidth);
}

int UiMessageBox::CustomButtonSlot(int boxWidth) const { return (boxWidth - 2) / static_cast<int>(buttons_.size()); }

// From the box's left edge.
int UiMessageBox::ButtonColumn(size_t index, int boxWidth) const {
    const int position = static_cast<int>(index);
    if (layout_ == BoxType::Ok) return boxWidth / 2;
    if (layout_ != BoxType::Custom) return boxWidth / 3 * (position + 1) - 2;
    const int slot = CustomButtonSlot(boxWidth);
    return 1 + slot * position + std::max(slot - TextCells(buttons_[index]), 0) / 2;
}

bool UiMessageBox::ButtonsFit(int boxWidth) const {
    int previousEnd = 0;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (layout_ == BoxType::Custom && TextCells(buttons_[i]) + 2 > CustomButtonSlot(boxWidth)) return false;
        if (ButtonColumn(i, boxWidth) <= previousEnd) return false;
        previousEnd = ButtonColumn(i, boxWidth) + TextCells(buttons_[i]);
    }
    return previousEnd < boxWidth;
}

int UiMessageBox::RowsAroundText() const {
    return 2 * kRowsAboveText + (layout_ == BoxType::TextOnly ? 0 : kButtonRows);
}

void UiMessageBox::SetText(std::u16string text) {
    memo_.SetText(std::move(text));
    memo_.SetDimensions(area_.width - 2, 0);
    const int wanted = std::max(memo_.GetControlHeight(std::nullopt) + RowsAroundText(), area_.height);
    area_.height = std::min(wanted, ScreenRows() - 2);
    memo_.SetDimensions(area_.width - 2, area_.height - RowsAroundText());
}

void UiMessageBox::SetProgress(uint64_t percent) { percent_ = static_cast<int>(std::min<uint64_t>(percent, 100)); }

Status UiMessageBox::Draw() {
    UiPopup::Draw();
    memo_.SetPosition(area_.column + 1, area_.row + kRowsAboveText);
    memo_.Draw();

    const int buttonRow = area_.Bottom() - 2;
    if (layout_ != BoxType::TextOnly) ScreenDrawDivider(area_.column, buttonRow - 1, area_.width);
    if (layout_ == BoxType::Progress) DrawProgress(buttonRow);
    DrawButtons(buttonRow);
    if (!legend_.empty()) DrawTitleLine(legend_, area_.Bottom() - 1);
    ScreenFlush();
    return Status::Success;
}

void UiMessageBox::DrawButtons(int row) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        ScreenWriteText(area_.column + ButtonColumn(i, area_.width), row,
                        layout_ == BoxType::Custom ? FitText(buttons_[i], CustomButtonSlot(area_.width)) : buttons_[i],
                        i == selection_ ? kHighlightAttribute : Colors());
    }
}

void UiMessageBox::DrawProgress(int row) {
    ScreenWriteRepeated(area_.column + 1, row, ProgressBlocks(percent_, area_.width - 2), glyph::kFullBlock,
                        ink::kCyan | background_);
    ScreenWriteAligned(area_.column, area_.Right(), row - 1, TextAlignment::Center, Format(u"%d%%", percent_),
                       Colors());
}

Status UiMessageBox::HandleAction(UiAction& action) {
    if (!action.Key()) return Status::Unsupported;
    switch (action.Meaning()) {
        case EngineAction::Left:
            if (selection_ > 0) --selection_;
            return Draw();
        case EngineAction::Right:
            if (selection_ + 1u < buttons_.size()) ++selection_;
            return Draw();
        case EngineAction::Enter:
            if (layout_ != BoxType::TextOnly) Report(ui::ButtonChosen{selection_});
            return Status::Success;
        case EngineAction::Escape:
            Report(ui::ButtonChosen{kSecondButton});
            action.ClearAction();
            return Status::Success;
        default:
            return Status::Success;
    }
}

std::optional<uint8_t> MessageBoxModalLoop(UiMessageBox& box, const std::function<bool(const KeyRecord&)>& endsOnKey) {
    std::optional<uint8_t> button;
    box.SetCallback([&button](const UiResultRecord& result) { button = std::get<ui::ButtonChosen>(result).index; });
    UiAction action;
    for (bool ended = false; !ended && !button; action.ClearAction()) {
        box.Draw();
        if (!action.GetAction()) continue;
        ended = action.Key() && endsOnKey && endsOnKey(*action.Key());
        box.HandleAction(action);
    }
    box.SetCallback({});
    return button;
}

}  // namespace ovani
