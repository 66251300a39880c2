// One area of a text-mode page: the title, the menu bar, the scrolling column of the page's controls, the help, the key
// help or the bottom line. A frame owns its controls, moves the focus among them, scrolls, and stores what they report.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/forms/records.h"
#include "engine/ui/control.h"
#include "engine/ui/memo.h"

namespace ovani {

struct FrameLayout {
    FrameType type;
    uint8_t width;
    uint8_t height;
    uint8_t top;
    uint8_t left;
    TextAttribute colors;
    bool border = false;
};

/// The six frames of a page in drawing order, for the screen size of `InitTextStyle`.
std::span<const FrameLayout> ActiveFrameLayout();

class UiFrame : public UiObject {
public:
    UiFrame(PageIndex page, const FrameLayout& layout) : page_(page), layout_(layout) {}

    /// Fills the frame as its type asks. InvalidParameter for a type that frames do not have.
    Status Setup(const PageRecord& page);

    Status Draw() override;
    Status HandleAction(UiAction& action) override;

    /// Adds the control of a record whose type has a class; Unsupported for one that has none.
    Status AddControl(const ControlRecord& record);

    FrameType Type() const { return layout_.type; }
    const FrameLayout& Layout() const { return layout_; }
    size_t ControlCount() const { return controls_.size(); }
    UiControl& ControlAt(size_t index) { return *controls_[index]; }
    /// Null when no control has the focus.
    UiControl* Focused() const;
    /// Offers the focus to a control; when it takes it, all others lose it.
    bool SetFocusAt(size_t index);
    /// Puts the focus on the first control that takes it, with the window at the top.
    void FocusFirst();
    /// The memo of a title, help, key-help or bottom-line frame.
    UiMemo* Memo() const { return memo_; }
    size_t FirstVisible() const { return first_; }
    size_t LastVisible() const { return last_; }

private:
    int ControlWidth() const;
    bool IsShown(size_t index) const;
    int HeightOf(size_t index);
    /// The last control of a window that begins at `first`, and the first of one that ends at `last`.
    size_t WindowEndFrom(size_t first);
    size_t WindowStartFrom(size_t last);
    int TotalHeight(size_t begin, size_t end);

    void FillControls(const PageRecord& page);
    void AddFixedExitItems();
    void AddMemo();
    void AddMenuBar(const PageRecord& page);
    void Place();
    void DrawScrollBar();
    void OnResult(UiControl& control, const UiResultRecord& result);

    void MoveFocus(bool up);
    void PageUp();
    void PageDown();
    bool FocusWithin(size_t from, size_t to);

    PageIndex page_;
    FrameLayout layout_;
    std::vector<std::unique_ptr<UiControl>> controls_;
    std::vector<ControlRecord> substitutes_;  // the records of the controls that no form has
    std::optional<size_t> focus_;
    size_t first_ = 0;
    size_t last_ = 0;
    bool scrolling_ = false;
    bool barShown_ = false;
    UiMemo* memo_ = nullptr;
};

}  // namespace ovani
