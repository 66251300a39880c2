// The chosen option of a one-of setting as a line of text, with a button that opens the list of all options. Picking
// one notifies Activate with its index. A status marker (option_text.h) makes it a coloured text without a frame.
#pragma once

#include <optional>

#include "gui/controls/control.h"
#include "gui/core/transition.h"

namespace ovani {

class CButton;
class COptionList;

class CDropDown final : public CInteractiveControl {
public:
    explicit CDropDown(CView* parent);

    CTextBox& GetTextBox() const { return *textBox_; }
    // It has its rows only once it is needed.
    COptionList& GetList() const { return *list_; }
    bool IsOpen() const { return open_.has_value(); }
    void OpenPopup();
    void ClosePopup();

    void ApplyAttributes(Attributes attributes) override;
    void SetOptions(OptionSet options) override;
    void SetValue(GuiValue value) override;
    void SetState(ControlState state) override;
    CView* GetContentContainer() override;
    void RefreshAppearance() override;

    void OnClick(const PointerEvent& event) override;
    void OnReleasedElsewhere(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnFocusLost() override;
    void OnEvent(GuiEventCode) override {}
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    // What an option's markup puts in place of the style's colours; 0 for nothing.
    struct OptionColors {
        Color text = 0;
        Color fill = 0;

        bool operator==(const OptionColors&) const = default;
    };

    void ApplyToParts(Attributes attributes);
    void ShowChosenOption();
    void ShowDecoration();
    void FillList();
    int PopupY() const;
    void OnButtonNotify(const ControlNotification& notification);
    void OnListNotify(const ControlNotification& notification);

    CTextBox* const textBox_;
    CButton* const button_;
    COptionList* const list_;
    std::optional<TransitionHold> open_;
    OptionColors optionColors_;
    bool listIsStale_ = true;
    bool showsStatus_ = false;
    bool openUpward_ = true;
};

}  // namespace ovani
