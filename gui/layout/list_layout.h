// Stacks the widgets in a view in one column or one row, in the order in which they were added. A row that is brought
// to the front keeps its place. A list can hold thousands of rows, so it waits for the end of a LayoutBatch: rows
// added or resized together are then stacked once.
#pragma once

#include "gui/layout/layout.h"

namespace ovani {

class CListLayout final : public CLayout {
public:
    enum class Direction { Horizontal, Vertical };

    explicit CListLayout(Direction direction) : direction_(direction) {}

    // They take effect at the view's next Relayout.
    void SetStartOffset(int offset) { startOffset_ = offset; }
    void SetGap(int gap) { gap_ = gap; }

    void Layout(CView& view) override;
    bool WaitsForBatch() const override { return true; }

private:
    Direction direction_;
    int startOffset_ = 0;
    int gap_ = 0;
};

}  // namespace ovani
