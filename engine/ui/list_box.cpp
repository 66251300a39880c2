#include "engine/ui/list_box.h"

#include <algorithm>

#include "engine/forms/ifr_accessors.h"
#include "engine/forms/options.h"
#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/text/color_sequence.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/ui/action.h"

namespace ovani {
namespace {

using Kind = ListBoxItem::Kind;

// What the box leaves free of the screen: above and below there has to be room for a title and a help text.
constexpr int kFreeColumns = 6;
constexpr int kFreeRows = 10;
constexpr int kTitleMargins = 7;
constexpr int kHelpMargins = 4;

}  // namespace

UiListBox::~UiListBox() { ScreenSnapshotRestore(std::move(covered_)); }

Status UiListBox::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(UiPopup::Initialize(record));
    record_.help = IfrHelpToken(record.opcode);

    ListBoxRequest request{.title = GetString(record.handle, IfrPromptToken(record.opcode))};
    if (record.type == ControlType::OneOf) request.title = StripColorSequences(request.title);
    const QuestionOptions list = IfrOptionList(record);
    for (const QuestionOption& option : list.options) request.items.push_back({GetString(list.handle, option.text)});
    if (request.items.empty()) return Status::NotFound;
    SetItems(std::move(request));
    return Status::Success;
}

void UiListBox::SetItems(ListBoxRequest request) {
    if (covered_) {
        ScreenSnapshotRestoreArea(*covered_, {0, 0, ScreenColumns(), ScreenRows()});
    } else {
        covered_ = ScreenSnapshotSave();
    }
    title_ = std::move(request.title);
    footer_ = std::move(request.help);
    items_ = std::move(request.items);
    const int count = static_cast<int>(items_.size());
    listed_ = count - std::clamp(request.trailingCount, 0, count);
    firstVisible_ = 0;
    SetSelection(0);
    Layout();
}

void UiListBox::Layout() {
    int width = 0;
    for (const ListBoxItem& item : items_) {
        if (item.kind == Kind::Normal || item.kind == Kind::Disabled) width = std::max(width, TextCells(item.text));
    }
    if (!title_.empty()) width = std::max(width, TextCells(title_) + kTitleMargins);
    if (!footer_.empty()) width = std::max(width, WidestLineCells(footer_) + kHelpMargins);

    area_.height = std::min(listed_ + 2, ScreenRows() - kFreeRows);
    area_.width = std::min(width, ScreenColumns() - kFreeColumns) + kSideMargins + (Scrolls() ? 1 : 0);
}

bool UiListBox::IsSelectable(int index) const {
    return index >= 0 && index < listed_ && items_[index].kind == Kind::Normal;
}

void UiListBox::SetSelection(int index) {
    if (!IsSelectable(index)) {
        index = 0;
        while (index < listed_ && !IsSelectable(index)) ++index;
    }
    selection_ = IsSelectable(index) ? std::optional(index) : std::nullopt;
}

Status UiListBox::Draw() {
    UiPopup::Draw();
    if (Scrolls()) ScrollToSelection();
    for (int line = 0; line < VisibleRows() && firstVisible_ + line < listed_; ++line) {
        DrawItem(firstVisible_ + line, area_.row + 1 + line);
    }
    if (Scrolls()) DrawScrollBar();
    return Status::Success;
}

// A step down scrolls by one row; a longer jump puts the selection at the top, where the list is long enough.
void UiListBox::ScrollToSelection() {
    const int selection = selection_.value_or(0);
    const int belowWindow = firstVisible_ + VisibleRows();
    if (selection >= firstVisible_ && selection < belowWindow) return;
    const bool showAsLast = selection == belowWindow || selection + VisibleRows() > listed_;
    firstVisible_ = showAsLast ? std::max(selection - VisibleRows() + 1, 0) : selection;
}

void UiListBox::DrawScrollBar() {
    const int column = area_.Right() - 2;
    const int top = area_.row + 1;
    const int bottom = area_.Bottom() - 2;
    const auto rowOf = [&](int index) { return top + 1 + VisibleRows() * index / listed_; };
    const int thumbBegin = std::min(rowOf(firstVisible_), bottom - 1);
    const int thumbEnd = std::max(rowOf(firstVisible_ + VisibleRows() - 1), thumbBegin + 1);

    ScreenWriteChar(column, top, glyph::kTriangleUp, Colors());
    for (int row = top + 1; row < bottom; ++row) {
        const bool inThumb = row >= thumbBegin && row < thumbEnd;
        ScreenWriteChar(column, row, inThumb ? glyph::kFullBlock : glyph::kLightShade, Colors());
    }
    ScreenWriteChar(column, bottom, glyph::kTriangleDown, Colors());
}

void UiListBox::DrawItem(int index, int row) {
    const ListBoxItem& item = items_[index];
    if (item.kind == Kind::Separator) {
        ScreenDrawDivider(area_.column, row, area_.width);
        if (Scrolls()) ScreenWriteChar(area_.Right() - 1, row, glyph::kVertical, kKeepAttribute);
        return;
    }
    TextAttribute colors = Colors();
    if (item.kind == Kind::Disabled) colors = ink::kLightGray | background_;
    if (index == selection_) colors = kHighlightAttribute;
    ScreenWriteText(area_.column + 2, row, FitText(item.text, area_.width - kSideMargins - (Scrolls() ? 1 : 0)),
                    colors);
}

Status UiListBox::HandleAction(UiAction& action) {
    if (!action.Key()) return Status::Unsupported;
    const bool listsQuestion = static_cast<bool>(record_.opcode);
    const EngineAction meaning = action.Meaning();
    if (meaning == EngineAction::Up || meaning == EngineAction::Down) {
        MoveSelection(meaning == EngineAction::Up ? -1 : 1);
    } else if (listsQuestion && (meaning == EngineAction::PageUp || meaning == EngineAction::PageDown)) {
        MovePage(meaning == EngineAction::PageUp ? -1 : 1);
    } else if (meaning == EngineAction::Enter) {
        if (selection_) Report(ui::ItemChosen{*selection_});
    } else if (meaning == EngineAction::Escape) {
        Report(ui::Cancelled{});
    } else {
        TryHotKeys(*action.Key());
    }
    return Status::Success;
}

void UiListBox::MoveSelection(int step) {
    if (!selection_) return;
    do {
        selection_ = (*selection_ + step + listed_) % listed_;
    } while (!IsSelectable(*selection_));
}

void UiListBox::MovePage(int step) {
    if (selection_) SetSelection(std::clamp(*selection_ + step * (VisibleRows() - 1), 0, listed_ - 1));
}

void UiListBox::TryHotKeys(const KeyRecord& key) {
    const int count = static_cast<int>(items_.size());
    for (int i = 0; i < count; ++i) {
        const int index = (selection_.value_or(0) + i) % count;
        const ListBoxItem& item = items_[index];
        if (item.kind != Kind::Normal && item.kind != Kind::HotKeyOnly) continue;
        if (item.hotKey == AcceptedKey{} || !KeyMatches(key, item.hotKey)) continue;
        if (IsSelectable(index)) selection_ = index;
        Report(ui::ItemChosen{index});
        return;
    }
}

}  // namespace ovani
