// A scrolling column or row of tiles, which the user can drag into another order, such as the boot priorities. Its
// value is an order of ids, one for each tile; every release of the pointer sends Activate with the order as it is now.
#pragma once

#include "gui/containers/scrolling_container.h"

namespace ovani {

class CLineLayout;

class CGridContainer final : public CScrollingContainer {
public:
    explicit CGridContainer(CView* parent);

    // Back to the first tile, in its place.
    void ResetScroll() override;
    // Whether an arrow key at either end goes on to the container above, as it does at first.
    void SetPassOnAtEnds(bool passOn) { passOnAtEnds_ = passOn; }

    void ApplyAttributes(Attributes attributes) override;
    void SetValue(GuiValue value) override;

    void OnRelease(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnEvent(GuiEventCode code) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void FitToLine();
    void Step(Direction direction);

    CLineLayout* const layout_;
    bool passOnAtEnds_ = true;
};

}  // namespace ovani
