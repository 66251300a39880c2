// The push button: a text, with an optional icon, on a face whose picture or colour follows the button's look.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

class CButton : public CInteractiveControl {
public:
    explicit CButton(CView* parent);

    CTextBox& GetTextBox() const { return *textBox_; }
    // Shows a text that does not come from the value.
    void SetButtonText(std::u16string_view text);

    void ApplyAttributes(Attributes attributes) override;
    void SetValue(GuiValue value) override;
    CView* GetContentContainer() override { return face_; }
    void OnActivate() override;
    void RefreshAppearance() override;

    bool PaintsContent() const override { return ShowsFrame(); }
    void OnClick(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnHighlightChanged() override { RefreshAppearance(); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void OnHoverChanged(const PointerEvent& event) override;
    void ReportHover(bool entered);

    void ApplyToText(const AttributeNode& attribute);
    bool HasIcon() const;
    bool HasIconBeside() const { return placement_ == IconPlacement::Left || placement_ == IconPlacement::Right; }
    void FitWidthTo(int contentWidth);
    void LayOutTextOnly(std::u16string_view text);
    void LayOutIconBeside(std::u16string_view text);
    void LayOutIconAbove(std::u16string_view text);
    void RefreshFace(Look look, bool selectedOnly);

    CView* const icon_;
    CView* const face_;  // holds the text
    CTextBox* const textBox_;

    IconPlacement placement_ = IconPlacement::None;
    int buttonWidth_ = 200;
    Color textBackground_ = 0;
    Color focusedTextBackground_ = 0;
    uint8_t faceAlpha_ = kit2d::kOpaque;
    bool activateOnFocus_ = false;  // and not on a click
    bool notifyWhenNotFocusable_ = false;
    bool reportHover_ = false;
};

}  // namespace ovani
