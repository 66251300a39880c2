// A line or block of text: prompts, help, read-only values, dialog titles and messages.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

class CLabel : public CInteractiveControl {
public:
    explicit CLabel(CView* parent);

    CTextBox& GetTextBox() const { return *textBox_; }

    void ApplyAttributes(Attributes attributes) override;
    void SetValue(GuiValue value) override;
    CView* GetContentContainer() override;
    void RefreshAppearance() override;

    bool PaintsContent() const override { return ShowsFrame(); }
    void OnClick(const PointerEvent& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void FitToText();

    CTextBox* const textBox_;
    int fixedHeight_ = 0;  // with automatic height, the least height of a label that has a text
};

}  // namespace ovani
