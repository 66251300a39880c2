// A two-state switch: a picture for on and one for off, with a word in each half. It never changes its own value; it
// reports the opposite one, and its owner sets that.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

class CToggleSwitch final : public CInteractiveControl {
public:
    explicit CToggleSwitch(CView* parent);

    bool IsOn() const { return on_; }

    void ApplyAttributes(Attributes attributes) override;
    void SetValue(GuiValue value) override;
    CView* GetContentContainer() override { return image_; }
    void OnActivate() override;
    void RefreshAppearance() override;

    bool PaintsContent() const override { return ShowsFrame(); }
    void OnClick(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void OnHoverChanged(const PointerEvent&) override;
    void MakeLabels(std::u16string_view on, std::u16string_view off);
    Look LookWithPictures() const;

    CView* const image_;
    CTextBox* const onText_;
    CTextBox* const offText_;
    ByLook<ImageSource> onImages_;
    ByLook<ImageSource> offImages_;
    SwitchLabels labels_ = SwitchLabels::OnOff;
    bool on_ = false;
};

}  // namespace ovani
