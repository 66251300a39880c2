// A layout places the children of the one view that owns it (CView::SetLayout). The view runs it whenever a child is
// added, removed, shown, hidden, moved or resized, and when its own size changes.
#pragma once

#include <vector>

namespace ovani {

class CView;

class CLayout {
public:
    virtual ~CLayout() = default;

    // Only the view calls this; others use CView::Relayout.
    virtual void Layout(CView& view) = 0;

    // Whether the view may put off this layout, and the automatic size that follows its children, until a LayoutBatch
    // ends. Only a layout that nobody reads in between may: a list of rows, whose places matter once it is shown.
    virtual bool WaitsForBatch() const { return false; }

    // These keep the list of children up to date. The view lays out after them.
    virtual void OnChildAdded(CView& /*view*/, CView* child) { children_.push_back(child); }
    virtual void OnChildRemoved(CView& /*view*/, CView* child) { std::erase(children_, child); }

    // Undoes what BringToFront did to the order of the children, and lays out again.
    void ApplyChildOrder(CView& view);

    // In the order in which they were added.
    const std::vector<CView*>& Children() const { return children_; }

protected:
    std::vector<CView*> children_;
};

}  // namespace ovani
