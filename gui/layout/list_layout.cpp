#include "gui/layout/list_layout.h"

#include "gui/view/view.h"

namespace ovani {

void CListLayout::Layout(CView&) {
    int position = startOffset_;
    GetPageWork().childrenPlaced += children_.size();
    for (CView* child : children_) {
        if (!child->GetVisible() || child->GetExcludeFromParentLayout()) continue;
        if (direction_ == Direction::Vertical) {
            if (child->GetY() != position) child->SetY(position);
            position += child->GetHeight() + gap_;
        } else {
            if (child->GetX() != position) child->SetX(position);
            position += child->GetWidth() + gap_;
        }
    }
}

}  // namespace ovani
