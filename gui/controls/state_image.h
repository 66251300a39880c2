// A picture, or a plain colour, that changes while the control is disabled or hovered; and the same with a short text.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

class CStateImage : public CInteractiveControl {
public:
    explicit CStateImage(CView* parent);

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return image_; }
    void RefreshAppearance() override;

    bool PaintsContent() const override { return ShowsFrame(); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    CView* GetImageView() const { return image_; }
    CView* GetOverlayView() const { return overlay_; }

private:
    CView* const image_;
    CView* const overlay_;  // the hover picture
};

class CCenteredText final : public CStateImage {
public:
    explicit CCenteredText(CView* parent);

    CTextBox& GetTextBox() const { return *textBox_; }

    void ApplyAttributes(Attributes attributes) override;
    // Shows a text as it is, whatever the value type.
    void SetValue(GuiValue value) override;

private:
    static constexpr int kCentered = -1;

    CTextBox* const textBox_;
    int textX_ = kCentered;  // the text is centred while both are
    int textY_ = kCentered;
};

}  // namespace ovani
