#include "engine/ui/popup.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/setup_colors.h"

namespace ovani {
namespace {

// What a popup that is wider than the screen leaves free instead.
constexpr int kScreenMargins = 10;
constexpr int kTitleCompartmentRows = 2;

}  // namespace

UiPopup::UiPopup() {
    SetupColors colors;
    HookGetColors(colors);
    SetAttributes(colors.popupForeground, colors.popupBackground);
}

Status UiPopup::Draw() {
    if (area_.width > ScreenColumns()) area_.width = ScreenColumns() - kScreenMargins;
    SetPosition((ScreenColumns() - area_.width) / 2, std::max(ScreenRows() - area_.height, 0) / 2);
    if (!footer_.empty()) {
        DrawCompartments();
    } else {
        ScreenDrawFrame(area_, Colors(), {.border = true, .shadow = true});
        if (!title_.empty()) DrawTitle(area_.row);
    }
    return Status::Success;
}

Status UiPopup::SetFocus(bool focus) {
    focus_ = focus;
    return Status::Success;
}

void UiPopup::DrawTitle(int row) { DrawTitleLine(title_, row); }

void UiPopup::DrawTitleLine(std::u16string_view text, int row) {
    const std::u16string line = u' ' + Ellipsize(text, area_.width - kSideMargins) + u' ';
    ScreenWriteAligned(0, ScreenColumns(), row, TextAlignment::Center, line, kKeepAttribute);
}

void UiPopup::DrawCompartments() {
    // The closing border has to stay above the last row of the screen.
    const int roomForLines = std::max(ScreenRows() - 2 - area_.Bottom(), 0);
    std::vector<std::u16string_view> lines = SplitLines(footer_);
    lines.resize(std::min<size_t>(lines.size(), roomForLines));

    const int titleRows = title_.empty() ? 0 : kTitleCompartmentRows;
    const int footerRows = static_cast<int>(lines.size()) + 1;
    ScreenDrawFrame({area_.column, area_.row - titleRows, area_.width, titleRows + area_.height + footerRows}, Colors(),
                    {.border = true});
    if (!title_.empty()) {
        DrawTitle(area_.row - 1);
        ScreenDrawDivider(area_.column, area_.row, area_.width);
    }
    ScreenDrawDivider(area_.column, area_.Bottom() - 1, area_.width);
    int row = area_.Bottom();
    for (const std::u16string_view line : lines) DrawTitleLine(line, row++);
}

}  // namespace ovani
