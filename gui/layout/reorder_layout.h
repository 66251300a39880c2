// Layouts whose children the user drags into a new order. A child that is dragged halfway over its neighbour trades
// places with it. The order is that of Children(), and every child keeps a place in it.
#pragma once

#include <span>

#include "gui/layout/flow_layout.h"
#include "gui/motion/drag.h"

namespace ovani {

class CReorderLayout : public CLayout {
public:
    void OnChildAdded(CView& view, CView* child) override;
    // Ends a drag: the child snaps into its place. Returns it, or null when none was dragged.
    CView* Drop(CView& view);

protected:
    // For Layout. The dragged child stays under the pointer, and only learns its place.
    void Place(CView& child, int x, int y);
    // Where the child belongs, even while it is dragged.
    int HomeX(const CView& child) const;
    int HomeY(const CView& child) const;

    virtual bool IsVertical() const = 0;
    // Of the child's position.
    virtual DragBounds BoundsOf(const CView& view, const CView& child) const = 0;

private:
    void OnChildChanged(CView& child);
    void FollowDrag(CView& view);
    bool TradePlaces(int direction);

    WeakView dragged_;
    int homeX_ = 0;
    int homeY_ = 0;
};

// Rows that wrap. Children trade places within their row.
class CColumnLayout final : public CReorderLayout {
public:
    void SetSpacing(const FlowSpacing& spacing) { spacing_ = spacing; }
    void Layout(CView& view) override;

private:
    bool IsVertical() const override { return false; }
    DragBounds BoundsOf(const CView& view, const CView& child) const override;

    FlowSpacing spacing_;
};

// One column or one row, whose children carry ids.
class CLineLayout final : public CReorderLayout {
public:
    void SetLine(bool vertical, int margin, int gap);
    // Of the line, with the margin at both ends; 0 when it is empty.
    int GetExtent() const { return extent_; }

    // In the order of the children. Those still to be added get theirs when they come.
    void SetIds(std::span<const uint16_t> ids);
    std::vector<uint16_t> GetIds() const;

    void OnChildAdded(CView& view, CView* child) override;
    void Layout(CView& view) override;
    bool IsVertical() const override { return vertical_; }

private:
    DragBounds BoundsOf(const CView& view, const CView& child) const override;

    bool vertical_ = true;
    int margin_ = 0;
    int gap_ = 0;
    int extent_ = 0;
    std::vector<uint16_t> ids_;
};

}  // namespace ovani
