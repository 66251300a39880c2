#include "gui/controls/option_list.h"

#include <algorithm>

#include "gui/containers/scroll_view.h"
#include "gui/controls/option_row.h"
#include "gui/controls/option_text.h"
#include "gui/core/application.h"
#include "gui/layout/list_layout.h"
#include "gui/text/text_box.h"

namespace ovani {
namespace {

constexpr int kMostVisibleRows = 10;
constexpr int kTextIndent = 10;
constexpr int kFrameHeight = 8;  // what the frame adds to the height of the rows

ByLook<Color> Overridden(const ByLook<Color>& colors, const ByLook<Color>& overrides) {
    const auto pick = [&](Look look) { return overrides[look] != 0 ? overrides[look] : colors[look]; };
    return {pick(Look::Normal), pick(Look::Focused), pick(Look::Disabled), pick(Look::Hover), pick(Look::HoverFocused)};
}

}  // namespace

PopupSelection& GetPopupSelection() {
    static PopupSelection selection;
    return selection;
}

COptionList::COptionList(CView* parent)
    : CControl(parent),
      scrollView_(CreateWidget<CScrollView>(GetContentView(), AxisMode::Vertical)),
      inner_(CView::Create(scrollView_->GetView())) {
    inner_->SetAutoHeight(true);
    inner_->SetLayout<CListLayout>(CListLayout::Direction::Vertical);
    scrollView_->SetContent(inner_);
    ShowFrame(true, true, true);
    Frame().border = kit2d::kWhite;
    Frame().fill = kit2d::kBlack;
    scrollView_->GetView()->SetPosition(GetFrame().inset, GetFrame().inset);
}

void COptionList::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    ApplyListColors(attributes);
    attributes.Read(Attribute::BorderColor, Frame().border);
    attributes.Read(Attribute::FillColor, Frame().fill);
    attributes.Read(Attribute::CloseOnOutsideClick, closeOnOutsideClick_);
    if (const auto on = attributes.Find<bool>(Attribute::ListAutoHeight)) inner_->SetAutoHeight(*on);
    OnHeightChanged();
}

void COptionList::ApplyListColors(Attributes attributes) {
    attributes.Read(Attribute::ListTextColor, Style().text.normal);
    attributes.Read(Attribute::ListFocusedTextColor, Style().text.focused);
    attributes.Read(Attribute::ListHoverTextColor, Style().text.hover);
    attributes.Read(Attribute::ListBackgroundColor, Style().background.normal);
    attributes.Read(Attribute::ListFocusedBackgroundColor, Style().background.focused);
    attributes.Read(Attribute::ListHoverBackgroundColor, Style().background.hover);

    attributes.Read(Attribute::RowTextColor, rowText_.normal);
    attributes.Read(Attribute::RowFocusedTextColor, rowText_.focused);
    attributes.Read(Attribute::RowHoverTextColor, rowText_.hover);
    attributes.Read(Attribute::RowHoverFocusedTextColor, rowText_.hoverFocused);
    attributes.Read(Attribute::RowBackgroundColor, rowBackground_.normal);
    attributes.Read(Attribute::RowFocusedBackgroundColor, rowBackground_.focused);
    attributes.Read(Attribute::RowHoverBackgroundColor, rowBackground_.hover);
    attributes.Read(Attribute::RowHoverFocusedBackgroundColor, rowBackground_.hoverFocused);
}

void COptionList::SetOptions(OptionSet options) {
    // The rows are stacked once, when all have their texts and heights.
    const LayoutBatch batch;
    CControl::SetOptions(std::move(options));
    const auto* oneOf = std::get_if<OneOfOptions>(&GetOptions());
    const bool firstRows = rows_.empty();
    hasStatusMarker_ = oneOf && FindStatusMarker(*oneOf);
    SetRowCount(oneOf ? oneOf->texts.size() - hasStatusMarker_ : 0);
    if (rows_.empty()) return;

    for (size_t i = 0; i < rows_.size(); ++i) ShowOption(*rows_[i], oneOf->texts[i]);
    FitHeightToRows(firstRows);
    Mark(marked_);
}

void COptionList::SetRowCount(size_t count) {
    if (count < rows_.size()) StopScrolling();
    for (; rows_.size() > count; rows_.pop_back()) rows_.back()->GetView()->Remove();
    while (rows_.size() < count) {
        auto* row = CreateWidget<COptionRow>(inner_);
        row->SetClickDelegate([this, index = GetRowCount()] { Pick(index); });
        row->SetValueType(GuiValueType::Text);
        rows_.push_back(row);
    }
    if (highlight_ >= GetRowCount()) highlight_ = std::max(GetRowCount() - 1, 0);
    inner_->AutoSize();
}

void COptionList::ShowOption(COptionRow& row, std::u16string_view option) const {
    ControlStyle& style = row.Style();
    style.text = Overridden(Overridden({.normal = kit2d::kWhite}, GetStyle().text), rowText_);
    style.background = Overridden(GetStyle().background, rowBackground_);
    if (const auto markup = ParseColourMarkup(option)) {
        option = markup->text;
        style.text.normal = markup->textColor;
        style.background.normal = markup->backgroundColor;
    }

    ApplyFont(row.GetTextBox());
    if (row.GetView()->GetWidth() != inner_->GetWidth()) row.GetView()->SetWidth(inner_->GetWidth());
    CView& text = *row.GetTextBox().GetView();
    text.SetX(kTextIndent);
    text.SetWidth(inner_->GetWidth() - kTextIndent);
    // A label without a text has no height, and its highlight could not be seen.
    row.SetValue(option.empty() ? u" " : option);
    // A marked or hovered row whose look has no colour of its own would keep the last option's.
    ShowForeground(&text, style.text.normal);
    if (row.GetView()->GetBackgroundColor() != 0) row.GetView()->SetBackgroundColor(style.background.normal);
    row.RefreshAppearance();
}

int COptionList::VisibleRows() const { return std::min(GetRowCount(), kMostVisibleRows); }

void COptionList::FitHeightToRows(bool firstRows) {
    if (inner_->GetAutoHeight()) {
        int height = 0;
        for (int i = 0; i < VisibleRows(); ++i) height += GetRow(i).GetView()->GetHeight();
        GetView()->SetHeight(height + kFrameHeight);
    } else if (firstRows) {
        GetView()->SetHeight(GetContentView()->GetHeight() + kFrameHeight);
    }
}

void COptionList::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    if (GetValueType() != GuiValueType::OneOf || !GetValue().IsNumber()) return;
    current_ = static_cast<uint16_t>(GetValue().Number());
    if (current_ >= GetRowCount()) return;
    const bool wasMarked = marked_;
    Mark(false);
    highlight_ = current_;
    if (wasMarked) MoveHighlight(current_, Motion::Immediate);
}

void COptionList::Mark(bool marked) {
    marked_ = marked;
    if (!rows_.empty()) GetRow(highlight_).SetMarked(marked);
}

void COptionList::HighlightCurrent() { MoveHighlight(current_, Motion::Immediate); }

void COptionList::MoveHighlight(int index, Motion motion) {
    if (rows_.empty()) return;
    // A page that is being refreshed may have just given the list new rows.
    inner_->FinishBatchedLayout();
    Mark(false);
    highlight_ = std::clamp(index, 0, GetRowCount() - 1);
    Mark(true);

    // A scroll that is still under way would carry the row out of sight again.
    StopScrolling();
    scrollView_->StopCoasting();
    const bool above = IsAboveViewport(highlight_);
    if (!above && !IsBelowViewport(highlight_)) return;
    const ScrollRequest request{.content = inner_,
                                .child = GetRow(highlight_).GetView(),
                                .viewport = scrollView_->GetView(),
                                .edge = above ? ScrollEdge::Leading : ScrollEdge::Trailing};
    if (motion == Motion::Immediate) return PlaceContentAt(request);
    AnimateContentTo(request);
}

bool COptionList::IsAboveViewport(int index) const {
    return GetRow(index).GetView()->GetBounds().top < scrollView_->GetView()->GetBounds().top;
}

bool COptionList::IsBelowViewport(int index) const {
    return GetRow(index).GetView()->GetBounds().bottom > scrollView_->GetView()->GetBounds().bottom;
}

// To the far end of the page that begins with the first row out of sight.
void COptionList::TurnPage(bool down) {
    if (hasStatusMarker_) return;
    const int direction = down ? 1 : -1;
    int index = highlight_;
    while (index >= 0 && index < GetRowCount() && !(down ? IsBelowViewport(index) : IsAboveViewport(index))) {
        index += direction;
    }
    MoveHighlight(index + direction * (VisibleRows() - 1));
}

void COptionList::StepValue(int direction) {
    if (rows_.empty()) return;
    current_ = (highlight_ + direction + GetRowCount()) % GetRowCount();
    HighlightCurrent();
    Pick(current_);
}

void COptionList::Pick(int index) {
    if (!IsEnabled() || !HasNotify() || !GetView()->GetFocusable()) return;
    PopupSelection& selection = GetPopupSelection();
    selection.index = static_cast<uint16_t>(index);
    if (selection.dialogActive) {
        selection.made = true;
        return GetGuiApplication().EndModalLoop();
    }
    NotifyAlways({.event = ControlEvent::Activate, .value = index});
}

bool COptionList::OnAction(EngineAction action) {
    const ViewGuard guard(GetView());
    switch (action) {
        case EngineAction::Up:
            MoveHighlight(highlight_ - 1);
            return true;
        case EngineAction::Down:
            MoveHighlight(highlight_ + 1);
            return true;
        case EngineAction::Home:
            MoveHighlight(0);
            return true;
        case EngineAction::End:
            MoveHighlight(GetRowCount() - 1);
            return true;
        case EngineAction::PageUp:
        case EngineAction::PageDown:
            TurnPage(action == EngineAction::PageDown);
            return true;
        case EngineAction::Plus:
        case EngineAction::Minus:
            if (IsEnabled()) StepValue(action == EngineAction::Plus ? 1 : -1);
            return true;
        case EngineAction::Enter:
            if (!rows_.empty()) Pick(highlight_);
            return true;
        case EngineAction::Escape:
            HighlightCurrent();
            if (GetView()->GetFocusable()) NotifyAlways({.event = ControlEvent::Back});
            return true;
        case EngineAction::Tab:
            return CControl::OnAction(action);
        default:
            return false;
    }
}

void COptionList::OnReleasedElsewhere(const PointerEvent& event) {
    const bool outside = !event.hit || !event.hit->IsWithin(GetView());
    if (closeOnOutsideClick_ && outside && GetView()->GetFocusable()) NotifyAlways({.event = ControlEvent::Back});
}

void COptionList::OnFocusGained() {
    CControl::OnFocusGained();
    marked_ = true;
    MoveHighlight(highlight_, Motion::Immediate);
}

void COptionList::OnFocusLost() {
    CControl::OnFocusLost();
    Mark(false);
}

void COptionList::OnWidthChanged() {
    CControl::OnWidthChanged();
    const int width = GetContentView()->GetWidth() - 2 * GetFrame().inset;
    for (CView* view : {inner_, scrollView_->GetView()}) view->SetWidth(width);
}

void COptionList::OnHeightChanged() {
    CControl::OnHeightChanged();
    FollowContentHeight(inner_);
    scrollView_->GetView()->SetHeight(GetContentView()->GetHeight() - 2 * GetFrame().inset);
}

}  // namespace ovani
