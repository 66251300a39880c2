// What the two lists share: their children are stacked in the order in which they were added.
#pragma once

#include "gui/containers/scrolling_container.h"

namespace ovani {

class CListLayout;

class CListContainer : public CScrollingContainer {
public:
    void ApplyAttributes(Attributes attributes) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    CListContainer(CView* parent, ScrollAxis axis);

private:
    CListLayout* layout_;
};

}  // namespace ovani
