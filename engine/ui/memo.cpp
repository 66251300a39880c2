#include "engine/ui/memo.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/text/layout.h"
#include "engine/text/setup_colors.h"
#include "engine/ui/action.h"

namespace ovani {
namespace {

constexpr int kFrameMargins = 4;

}  // namespace

Status UiMemo::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(UiControl::Initialize(record));
    SetupColors colors;
    HookGetColors(colors);
    background_ = colors.background;
    refresh_ = RefreshCountdown(record.flags.refreshTicks);
    return Status::Success;
}

std::u16string UiMemo::Text() const {
    return text_ ? *text_ : GetString(record_.handle, IfrTitleToken(record_.opcode));
}

Status UiMemo::Draw() {
    const ConditionResult state = record_.condition ? EvaluateControlConditions(record_) : ConditionResult::Shown;
    if (state != ConditionResult::Shown && state != ConditionResult::GrayedOut) return Status::Unsupported;
    const TextAttribute colors = state == ConditionResult::GrayedOut ? ink::kDarkGray | background_ : Colors();

    const std::vector<std::u16string> lines = WrapText(Text(), area_.width);
    const int lineCount = static_cast<int>(lines.size());
    const bool inHelpFrame = frameType_ == FrameType::Help;
    const bool scrolls = inHelpFrame && lineCount > area_.height;
    firstVisibleLine_ = scrolls ? std::clamp(firstVisibleLine_, 0, lineCount - area_.height) : 0;

    // The column to the right of a help text is where its scroll marks were.
    const int blankedWidth = area_.width + (inHelpFrame && !scrolls ? 1 : 0);
    for (int row = area_.row, line = firstVisibleLine_; row < area_.Bottom(); ++row, ++line) {
        ScreenWriteRepeated(area_.column, row, blankedWidth, u' ', colors);
        if (line < lineCount) ScreenWriteAligned(area_.column, area_.Right(), row, alignment_, lines[line], colors);
    }
    if (scrolls) ScreenFlush();
    return lines.empty() ? Status::OutOfResources : Status::Success;
}

Status UiMemo::HandleAction(UiAction& action) {
    if (action.Ticks() && refresh_.Tick()) return Status::Success;
    if (action.Key() && frameType_ == FrameType::Help) Scroll(action.Meaning());
    return Status::Unsupported;
}

void UiMemo::Scroll(EngineAction direction) {
    if (direction != EngineAction::LetterK && direction != EngineAction::LetterM) return;
    firstVisibleLine_ += direction == EngineAction::LetterM ? 1 : -1;
    Draw();
}

int UiMemo::GetControlHeight(std::optional<int> frameWidth) {
    if (frameWidth) area_.width = *frameWidth - kFrameMargins;
    return static_cast<int>(WrapText(Text(), area_.width).size());
}

}  // namespace ovani
