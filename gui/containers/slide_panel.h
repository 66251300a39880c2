// A row or column of items that stays out of sight until the pointer touches the panel's top right corner. Then it
// slides in from the right, and out again once the pointer has left it to the left.
#pragma once

#include "gui/containers/container.h"

namespace ovani {

class CSlidePanel final : public CContainer, private AnimationClient {
public:
    explicit CSlidePanel(CView* parent);

    // Also while it is sliding in.
    bool IsOpen() const { return open_; }

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return inner_; }

    void OnPointerMove(const PointerEvent&) override;
    void OnPointerLeave(const PointerEvent&) override { CloseIfLeft(); }
    bool OnAction(EngineAction action) override;
    void OnEvent(GuiEventCode code) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void CloseIfLeft();
    void Slide(bool open);
    void UpdateFocusChain();
    void OnAnimationProgress(CAnimator&, double eased) override;
    void OnAnimationEnd(CAnimator&) override;

    CView* const inner_;
    CAnimator animator_{*this, {.duration = 700, .easing = EaseInCubic}};
    int homeX_ = 0;
    bool open_ = false;
};

}  // namespace ovani
