// A group of controls in wrapping rows, such as the prompt and the value of one setting. It lights up while a child has
// the focus or the pointer, and tells its owner when the focus enters and leaves (FocusGained, FocusLost).
#pragma once

#include "gui/containers/container.h"
#include "gui/layout/flow_layout.h"

namespace ovani {

class CFlowContainer final : public CGroupContainer {
public:
    explicit CFlowContainer(CView* parent);

    void ApplyAttributes(Attributes attributes) override;
    bool OnAction(EngineAction) override { return false; }
    void OnEvent(GuiEventCode code) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    int ContentHeight() const override { return layout_->GetContentHeight(); }
    void CycleOrPassOn(bool cycles, Direction direction, GuiEventCode code);
    void ShowHighlight();
    void HideHighlight();

    CView* const highlight_;
    CFlowLayout* const layout_;
    FlowMode mode_ = FlowMode::TopLeft;
    bool childFocused_ = false;
};

}  // namespace ovani
