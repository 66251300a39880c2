// What the two lists share: their children are stacked in an inner view that scrolls within the content view.
#pragma once

#include "gui/containers/container.h"

namespace ovani {

class CListLayout;
class CScrollView;

class CListContainer : public CContainer {
public:
    const CScrollView& GetScrollView() const { return *scrollView_; }

    void ApplyAttributes(Attributes attributes) override;
    CView* GetContentContainer() override { return inner_; }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    enum class Motion { Animated, Immediate };

    CListContainer(CView* parent, ScrollAxis axis);

    // Brings the content to rest, so that what is visible now stays visible.
    void Settle();
    // Puts that edge of the target one list gap inside the same edge of the viewport.
    void Align(const CView* target, ScrollEdge edge, Motion motion);
    // Aligns the edge that is out of sight, if one is. Nothing happens for a view outside the list.
    void Reveal(const CView* target, Motion motion);

    CScrollView* const scrollView_;
    CView* const inner_;

private:
    const ScrollAxis axis_;
    CListLayout* layout_;
};

}  // namespace ovani
