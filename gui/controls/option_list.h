// A scrolling list of OneOfOptions from which the user picks one: a control of a page, the popup of a drop-down, or the
// list of the popup-selection dialog. Picking notifies Activate with the option's index.
#pragma once

#include <vector>

#include "gui/controls/control.h"

namespace ovani {

class COptionRow;
class CScrollView;

// Shared with the dialog services. While a dialog is active, picking ends its modal loop instead of notifying.
struct PopupSelection {
    bool dialogActive = false;
    bool made = false;
    uint16_t index = 0;
};

PopupSelection& GetPopupSelection();

class COptionList final : public CControl {
public:
    explicit COptionList(CView* parent);

    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    COptionRow& GetRow(int index) const { return *rows_[static_cast<size_t>(index)]; }
    int GetHighlightIndex() const { return highlight_; }
    // Marks the row of the list's value, and brings it into sight at once.
    void HighlightCurrent();

    void ApplyAttributes(Attributes attributes) override;
    // Just the List and Row colours. They show in the rows of the next SetOptions.
    void ApplyListColors(Attributes attributes);
    void SetOptions(OptionSet options) override;
    void SetValue(GuiValue value) override;
    CView* GetContentContainer() override { return inner_; }

    void OnClick(const PointerEvent&) override {}
    void OnReleasedElsewhere(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    enum class Motion { Animated, Immediate };

    void SetRowCount(size_t count);
    void ShowOption(COptionRow& row, std::u16string_view option) const;
    void FitHeightToRows(bool firstRows);
    int VisibleRows() const;

    void Mark(bool marked);
    void MoveHighlight(int index, Motion motion = Motion::Animated);
    bool IsAboveViewport(int index) const;
    bool IsBelowViewport(int index) const;
    void TurnPage(bool down);
    void StepValue(int direction);
    void Pick(int index);

    CScrollView* const scrollView_;
    CView* const inner_;
    std::vector<COptionRow*> rows_;
    ByLook<Color> rowText_;  // these go before the list's own colours
    ByLook<Color> rowBackground_;
    int current_ = 0;
    int highlight_ = 0;
    bool marked_ = false;
    bool hasStatusMarker_ = false;
    bool closeOnOutsideClick_ = false;
};

}  // namespace ovani
