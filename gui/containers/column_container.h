// Tiles in wrapping rows, which the user can drag into another order. The keys visit them from left to right.
#pragma once

#include "gui/containers/container.h"

namespace ovani {

class CColumnLayout;

class CColumnContainer final : public CContainer {
public:
    explicit CColumnContainer(CView* parent);

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return inner_; }

    void OnRelease(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnEvent(GuiEventCode code) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView* const inner_;
    CColumnLayout* const layout_;
};

}  // namespace ovani
