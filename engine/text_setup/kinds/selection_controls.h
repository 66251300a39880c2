// The controls that choose among options. A one-of or checkbox shows its option in brackets, steps it with plus and
// minus and lists all of them on Enter; a row of the boot, driver or legacy order moves its entry instead. An ordered
// list shows each item on a row of its own, and is rearranged inside its list box.
#pragma once

#include <memory>
#include <vector>

#include "engine/forms/options.h"
#include "engine/text_setup/kinds/setup_control.h"
#include "engine/ui/list_box.h"

namespace ovani {

class PopupSelection : public SetupControl {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

    int Selection() const { return selection_; }

protected:
    /// Reads the options anew; an empty list is no failure.
    Status ReadOptions();
    TextAttribute PromptColors() const;
    TextAttribute ValueColors() const;
    void CloseListBox();

    efi::HiiHandle optionStrings_ = nullptr;
    std::vector<QuestionOption> options_;
    int selection_ = 0;
    std::unique_ptr<UiListBox> listBox_;
    bool closed_ = false;
    bool chosen_ = false;

private:
    /// Finds the stored value among the options, and repairs a value that none of them has.
    void Sync();
    bool IsOrderRow() const;
    Status OpenListBox();
    Status HandleListBoxAction(UiAction& action);
    /// False when the control is gone from the page afterwards.
    bool Commit();
    void MoveOrderEntry(bool up);
    std::u16string ValueText() const;
};

class OrderedList : public PopupSelection {
public:
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

private:
    size_t ItemWidth() const;
    size_t Containers() const;
    /// Puts the items into the stored order.
    void Sort();
    Status OpenListBox();
    Status HandleListBoxAction(UiAction& action);
    EngineAction Interpret(const UiAction& action);
    bool MoveItem(bool up);
    void RefreshListBox();
    void Commit();

    bool dragging_ = false;
};

}  // namespace ovani
