// Places the children of a view one after another in rows that wrap, flowing around those that keep their position.
#pragma once

#include "gui/layout/layout.h"

namespace ovani {

// The values of Attribute::FlowMode. In a flow container, left and right stay inside the group in all modes but
// TopLeft, and Tab does too in TopLeftCycling.
enum class FlowMode { TopLeft = 0, TopLeftCycling = 1, BottomRight = 3 };

struct FlowSpacing {
    int leftMargin = 0;
    int topMargin = 0;
    int horizontalGap = 0;
    int verticalGap = 0;
};

class CFlowLayout final : public CLayout {
public:
    // These take effect at the view's next Relayout.
    void SetSpacing(const FlowSpacing& spacing) { spacing_ = spacing; }
    void SetMode(FlowMode mode) { mode_ = mode; }

    // The height of the children before the first hidden one, with the top margin above and below; -1 before the
    // first layout.
    int GetContentHeight() const { return contentHeight_; }

    void Layout(CView& view) override;

private:
    FlowSpacing spacing_;
    FlowMode mode_ = FlowMode::TopLeft;
    int contentHeight_ = -1;
};

}  // namespace ovani
