// A popup from which one entry is picked: an option of a question, or an item of a menu.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/popup.h"
#include "include/key_record.h"
#include "include/protocols/post_services.h"

namespace ovani {

struct ListBoxItem {
    enum class Kind : uint8_t {
        Normal,
        Disabled,
        Separator,
        HotKeyOnly,  // moves pass over it; its key reports it without making it the selection
        Skipped,
    };

    std::u16string text{};
    Kind kind = Kind::Normal;
    AcceptedKey hotKey{};
};

struct ListBoxRequest {
    std::u16string title{};
    std::u16string help{};
    std::vector<ListBoxItem> items{};
    int trailingCount = 0;  // so many items at the end are neither shown nor reached by moves
};

/// Reports `ui::ItemChosen` for Enter or a hot key, and `ui::Cancelled` for Esc. What the box covered comes back when
/// it is destroyed.
class UiListBox : public UiPopup {
public:
    ~UiListBox() override;

    /// Lists the options of a question.
    Status Initialize(const ControlRecord& record) override;
    /// Lists the given items. When called again, it takes the earlier list off the screen.
    void SetItems(ListBoxRequest request);
    void SetItemText(int index, std::u16string text) { items_.at(index).text = std::move(text); }

    Status Draw() override;
    Status HandleAction(UiAction& action) override;

    /// Nothing when no item can be selected.
    std::optional<int> Selection() const { return selection_; }
    /// An index that cannot be selected stands for the first one that can.
    void SetSelection(int index);
    int FirstVisible() const { return firstVisible_; }

private:
    bool IsSelectable(int index) const;
    int VisibleRows() const { return area_.height - 2; }
    bool Scrolls() const { return listed_ > VisibleRows(); }
    void Layout();
    void ScrollToSelection();
    void DrawScrollBar();
    void DrawItem(int index, int row);
    void MoveSelection(int step);
    void MovePage(int step);
    void TryHotKeys(const KeyRecord& key);

    std::vector<ListBoxItem> items_;
    int listed_ = 0;
    std::optional<int> selection_;
    int firstVisible_ = 0;
    ScreenSnapshot covered_;
};

}  // namespace ovani
