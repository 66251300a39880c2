// The views that can take the keyboard focus, in the order in which they registered, and the one that has it. Keys go
// to that view, then to its ancestors until one uses them.
#pragma once

#include <span>
#include <vector>

#include "gui/core/listeners.h"
#include "gui/view/weak_view.h"

namespace ovani {

// Previous and Next are the nearest enabled views on either side of the focused one.
enum class FocusTarget { Previous = 1, Next, First, Last, LastEnabled, FirstEnabled, Current };

class CFocusChain final : public KeyListener {
public:
    void OnAction(EngineAction action) override;
    // True when the view that keys go to takes the action as typing.
    bool KeepsKeysBehind(EngineAction action) const override;

    // A new view goes to the end.
    void AddOrUpdate(CView* view, bool enabled);
    // The views are enabled. Nothing happens when the anchor is not in the chain.
    void InsertAfter(const CView* anchor, std::span<CView* const> views);
    // A removed view that had the focus is not told.
    void Remove(std::span<CView* const> views);
    // The views trade places so that they stand in this order. Nothing happens unless all are in the chain.
    void Reorder(std::span<CView* const> views);
    void Clear();

    CView* GetFocusedView() const { return current_; }
    // Null when there is no such view.
    CView* Navigate(FocusTarget target) const;

    // Only an enabled view of the chain takes the focus. A view that has it already loses and regains it.
    void SetFocus(CView* view);
    void Unfocus(const CView* view);
    void FocusFirst();
    // FocusFirst, unless an enabled view has the focus.
    void EnsureFocus();

private:
    struct Node {
        WeakView view;
        bool enabled = false;
    };

    int IndexOf(const CView* view) const;
    void Reindex();
    // Drops the nodes of views that are gone whenever the chain has doubled, which keeps an added or inserted view at a
    // step.
    void Compact();
    // The view that the focused one hands its keys to, or itself. There must be a focused view.
    CView* KeyTarget() const;
    CView* Scan(int from, int step, bool enabledOnly) const;
    bool CanFocus(const CView* view) const;
    void DropFocus();

    // Each view keeps its place here, so that a page of thousands of rows registers each in a step. Views that are gone
    // or removed leave null nodes, which nothing sees, until Compact.
    std::vector<Node> nodes_;
    size_t compactAt_ = kFirstCompaction;
    WeakView current_;

    static constexpr size_t kFirstCompaction = 64;
};

CFocusChain& GetFocusChain();

// The view of the control that gained the focus last. While GuiEventCode::FocusGained travels up, each container
// reads its focused child here and puts its own view in its place.
CView* LastFocusedView();
void SetLastFocusedView(CView* view);

// Asks the lists around the view to scroll it into sight as they do a row that gains the focus. The views that wait to
// be laid out are brought up to date first, so that a row that was just made or has just grown is measured whole.
void ScrollIntoView(CView* view);

}  // namespace ovani
