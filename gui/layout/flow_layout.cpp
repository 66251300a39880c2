#include "gui/layout/flow_layout.h"

#include <algorithm>

#include "gui/view/view.h"

namespace ovani {
namespace {

constexpr int kBottomRightMargin = 10;
constexpr int kBottomRightGap = 15;

IntRect FrameOf(const CView& child) {
    return IntRect::FromSize(child.GetX(), child.GetY(), child.GetWidth(), child.GetHeight());
}

// The first place for the child that overlaps no obstacle.
IntRect FindPlace(const CView& view, const CView& child, const std::vector<IntRect>& obstacles,
                  const FlowSpacing& spacing, FlowMode mode) {
    const bool leftward = mode == FlowMode::BottomRight;
    const int width = child.GetWidth();
    const int height = child.GetHeight();
    int x = leftward ? view.GetWidth() - width - kBottomRightMargin : spacing.leftMargin;
    int y = leftward ? view.GetHeight() - height : spacing.topMargin;
    for (;;) {
        const IntRect place = IntRect::FromSize(x, y, width, height);
        const auto obstacle =
            std::find_if(obstacles.begin(), obstacles.end(), [&](const IntRect& rect) { return rect.Overlaps(place); });
        if (obstacle == obstacles.end()) return place;

        // A negative gap would meet the same obstacle for ever.
        x = leftward ? obstacle->left - width - kBottomRightGap : obstacle->right + std::max(spacing.horizontalGap, 0);
        if (leftward ? x < 0 : x + width > view.GetWidth()) {
            x = spacing.leftMargin;
            y = obstacle->bottom + std::max(spacing.verticalGap, 0);
        }
    }
}

int MeasureContent(const std::vector<CView*>& children, int topMargin) {
    if (children.empty()) return 0;
    int top = children.front()->GetY();
    int bottom = top;
    for (const CView* child : children) {
        if (!child->GetVisible()) break;
        top = std::min(top, child->GetY());
        bottom = std::max(bottom, child->GetY() + child->GetHeight());
    }
    return bottom == top ? 0 : bottom - top + 2 * topMargin;
}

}  // namespace

void CFlowLayout::Layout(CView& view) {
    std::vector<CView*> flowing;
    std::vector<IntRect> obstacles;
    // In the order of adding: a child that is brought to the front keeps its place.
    for (CView* child : children_) {
        if (child->GetExcludeFromParentLayout()) {
            obstacles.push_back(FrameOf(*child));
        } else {
            flowing.push_back(child);
        }
    }
    if (mode_ == FlowMode::BottomRight) {
        std::reverse(flowing.begin(), flowing.end());
        std::reverse(obstacles.begin(), obstacles.end());
    }

    for (CView* child : flowing) {
        const IntRect place = FindPlace(view, *child, obstacles, spacing_, mode_);
        child->SetPosition(place.left, place.top);
        obstacles.push_back(place);
    }
    contentHeight_ = MeasureContent(children_, spacing_.topMargin);
}

}  // namespace ovani
