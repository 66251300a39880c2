// A collapsible section: a header with a title, and under it, while it is expanded, its children, which are often
// sections again. The outermost ones are rows of a vertical list. The keys walk from header to header.
#pragma once

#include "gui/containers/container.h"

namespace ovani {

class CTreeNodeLayout;

class CTreeNodeContainer final : public CGroupContainer {
public:
    static constexpr ControlClassId kClassId{u"CTreeNodeContainer"};

    explicit CTreeNodeContainer(CView* parent);

    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded);

    void ApplyAttributes(Attributes attributes) override;
    // The value is the title.
    void SetValue(GuiValue value) override;
    // Collapses the node. It is shown only when it is enabled and no section lies around it; the others wait for theirs
    // to expand.
    void SetState(ControlState state) override;
    void RefreshAppearance() override;

    void OnClick(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerLeave(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnEvent(GuiEventCode code) override;
    void OnWidthChanged() override;

private:
    int ContentHeight() const override;
    void Activate();

    static CTreeNodeContainer* Reachable(const CView* view);
    static CTreeNodeContainer* LastNodeFrom(const CView* view);
    static CTreeNodeContainer* FirstNodeFrom(const CView* view);
    bool IsOpen() const { return expanded_ && collapsible_ && IsEnabled(); }
    CView* Neighbor(Direction direction) const;
    void TurnPage(Direction direction);
    bool IsFirstRowOfList() const;
    void BecomeCurrentRow();

    CView* const header_;
    CView* const stateIcon_;
    CView* const hoverIcon_;
    CTextBox* const title_;
    CTreeNodeLayout* const layout_;

    ImageSource expandedImage_;
    ImageSource collapsedImage_;
    ImageSource hoverImage_;
    ImageSource hotImage_;
    bool collapsible_ = false;
    bool expanded_ = false;
    bool inHotZone_ = false;
};

}  // namespace ovani
