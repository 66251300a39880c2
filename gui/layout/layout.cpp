#include "gui/layout/layout.h"

#include "gui/view/view.h"

namespace ovani {

void CLayout::ApplyChildOrder(CView& view) {
    for (CView* child : children_) view.BringChildToFront(child);
    view.Relayout();
}

}  // namespace ovani
