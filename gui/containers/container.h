// What the containers share: they paint nothing but their frame, and they remember which child has the focus.
#pragma once

#include "gui/controls/control.h"

namespace ovani {

enum class Direction { Backward, Forward };

class CContainer : public CControl {
public:
    using CControl::CControl;

    bool PaintsContent() const override { return ShowsFrame(); }

protected:
    // The child that holds the focus, or held it last; null before any has.
    CView* GetCurrentChild() const { return GetView()->GetLinkedView(); }
    // Answers GuiEventCode::FocusGained: the child becomes the current one, and this container that of the next above.
    void AdoptFocusedChild();

    // The nearest view that can take the focus on one side of the current child.
    CView* FindNeighbor(Direction direction) const;
    // The same, going on from the other end. It may come back to the current child.
    CView* FindNeighborWrapping(Direction direction) const;

    // Puts this container and its siblings back in their order, after a popup raised one of them.
    void RestoreSiblingOrder();
    // Answers GuiEventCode::ChildResized: restores that order, and tells the widget above the parent view.
    void ReportResize();
};

// A container whose children a layout places in an inner view. With auto height it grows and shrinks with them.
class CGroupContainer : public CContainer {
public:
    explicit CGroupContainer(CView* parent);

    CView* GetContentContainer() override { return inner_; }
    void OnHeightChanged() override;

protected:
    // What the layout last needed.
    virtual int ContentHeight() const = 0;
    // The last step of ApplyAttributes, once the layout has its figures.
    void LayOutAndFit();

    CView* const inner_;

private:
    std::optional<int> appliedHeight_;
};

// Gives the view the focus. False when it is null.
bool MoveFocusTo(CView* view);

}  // namespace ovani
