/*
 * Keeps an ordered list of views and moves the keyboard focus among them. Each view stores its own
 * index into the list, and IndexOf believes that index only when the node there points back to the
 * view, so a lookup needs no search. Removal just empties a node, which leaves the other indexes
 * valid until Compact or InsertAfter renumbers them. Calls into a view can destroy views or change
 * the chain, so OnAction and SetFocus test their weak references again afterwards.
 */
#include "gui/core/focus_chain.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/screen.h"
#include "gui/core/updatable.h"
#include "gui/view/gui_object.h"
#include "gui/view/view.h"

namespace ovani {
namespace {

constexpr int kNotFound = -1;

WeakView& LastFocused() {
    static auto* const view = new WeakView;
    return *view;
}

}  // namespace

CView* LastFocusedView() { return LastFocused(); }
void SetLastFocusedView(CView* view) { LastFocused() = view; }

void ScrollIntoView(CView* view) {
    const WeakView target = view;
    ProcessUpdateList();  // it may take the view away
    if (!target) return;
    SetLastFocusedView(target);
    target->PostEventUp(GuiEventCode::ScrollIntoView);
}

CFocusChain& GetFocusChain() {
    static auto* const chain = new CFocusChain;
    return *chain;
}

void CFocusChain::OnAction(EngineAction action) {
    const WeakView focused = current_;
    if (!focused) {
        if (CView* fallback = GetScreen().GetActionFallbackView()) fallback->Action(action);
        return;
    }
    const bool handled = KeyTarget()->Action(action);
    // The action may have destroyed the focused view. The weak copy is then null, and no ancestor
    // is offered the action.
    if (!handled && focused) focused->OfferActionToAncestors(action);
}

bool CFocusChain::KeepsKeysBehind(EngineAction action) const {
    const CView* target = current_ ? KeyTarget() : GetScreen().GetActionFallbackView();
    return target && target->GetOwner() && target->GetOwner()->TypesWith(action);
}

CView* CFocusChain::KeyTarget() const {
    // The scan skips empty nodes but accepts disabled ones, so a forwarding view can hand its keys
    // to a neighbour that could not take the focus itself. At the end of the chain it keeps them.
    CView* next = current_->GetFocusForward() ? Scan(IndexOf(current_) + 1, 1, false) : nullptr;
    return next ? next : current_.Get();
}

int CFocusChain::IndexOf(const CView* view) const {
    if (!view) return kNotFound;
    const int place = view->chainPlace_;
    return place >= 0 && place < std::ssize(nodes_) && nodes_[static_cast<size_t>(place)].view == view ? place
                                                                                                       : kNotFound;
}

void CFocusChain::Reindex() {
    GetPageWork().chainEntriesRead += nodes_.size();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (CView* view = nodes_[i].view) view->chainPlace_ = static_cast<int>(i);
    }
}

void CFocusChain::Compact() {
    if (nodes_.size() < compactAt_) return;
    GetPageWork().chainEntriesRead += nodes_.size();
    std::erase_if(nodes_, [](const Node& node) { return !node.view; });
    Reindex();
    // With 50 live nodes left the next compaction waits for 100 nodes, with 20 left for 64. The
    // doubling spreads the cost of a pass over the additions between two passes.
    compactAt_ = std::max(kFirstCompaction, 2 * nodes_.size());
}

CView* CFocusChain::Scan(int from, int step, bool enabledOnly) const {
    for (int i = from; i >= 0 && i < std::ssize(nodes_); i += step) {
        if (nodes_[i].view && (nodes_[i].enabled || !enabledOnly)) return nodes_[i].view;
    }
    return nullptr;
}

void CFocusChain::AddOrUpdate(CView* view, bool enabled) {
    if (const int index = IndexOf(view); index != kNotFound) {
        nodes_[index].enabled = enabled;
        return;
    }
    // Compacting has to come first, because it changes the size that becomes the new view's place.
    Compact();
    view->chainPlace_ = static_cast<int>(nodes_.size());
    nodes_.push_back({view, enabled});
}

void CFocusChain::InsertAfter(const CView* anchor, std::span<CView* const> views) {
    // A date editor inserts and removes its fields each time it opens and closes, with no new view to compact for.
    Compact();
    // Looked up after Compact, which may have moved the anchor.
    const int index = IndexOf(anchor);
    if (index == kNotFound) return;
    // The new views go to the end first, where IndexOf finds each that comes twice, and are then turned into place.
    const auto first = std::ssize(nodes_);
    for (CView* view : views) {
        if (IndexOf(view) != kNotFound) continue;
        view->chainPlace_ = static_cast<int>(nodes_.size());
        nodes_.push_back({view, true});
    }
    // With A B C in the chain and X Y inserted after A, the list is A B C X Y here, and the
    // rotation makes it A X Y B C. B and C have moved, hence the Reindex.
    std::rotate(nodes_.begin() + index + 1, nodes_.begin() + first, nodes_.end());
    Reindex();
}

void CFocusChain::Remove(std::span<CView* const> views) {
    for (const CView* view : views) {
        if (const int index = IndexOf(view); index != kNotFound) nodes_[static_cast<size_t>(index)].view = nullptr;
        if (current_ == view) current_ = nullptr;
    }
}

void CFocusChain::Reorder(std::span<CView* const> views) {
    std::vector<int> places;
    std::vector<Node> ordered;
    for (const CView* view : views) {
        const int index = IndexOf(view);
        // Nothing has been written yet, so an unknown view leaves the chain as it was.
        if (index == kNotFound) return;
        places.push_back(index);
        ordered.push_back(nodes_[index]);
    }
    // The sorted places are filled in the requested order. In A B C, a request for C, A collects
    // the places 2, 0, sorts them to 0, 2 and gives C B A; B, which was not named, stays put.
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < places.size(); ++i) {
        nodes_[places[i]] = ordered[i];
        ordered[i].view->chainPlace_ = places[i];
    }
}

void CFocusChain::Clear() {
    // FocusLost runs while the nodes still exist. Whatever it adds or focuses is wiped by the
    // lines below.
    if (!GetGuiApplication().IsQuitting()) DropFocus();
    current_ = nullptr;
    nodes_.clear();
    compactAt_ = kFirstCompaction;
}

CView* CFocusChain::Navigate(FocusTarget target) const {
    const int last = static_cast<int>(nodes_.size()) - 1;
    switch (target) {
        case FocusTarget::Previous:
            return current_ ? Scan(IndexOf(current_) - 1, -1, true) : nullptr;
        case FocusTarget::Next:
            return current_ ? Scan(IndexOf(current_) + 1, 1, true) : nullptr;
        case FocusTarget::First:
        case FocusTarget::FirstEnabled:
            // Plain First, like Last, may return a disabled view, which SetFocus would then
            // refuse.
            return Scan(0, 1, target == FocusTarget::FirstEnabled);
        case FocusTarget::Last:
        case FocusTarget::LastEnabled:
            return Scan(last, -1, target == FocusTarget::LastEnabled);
        case FocusTarget::Current:
            break;
    }
    return current_;
}

bool CFocusChain::CanFocus(const CView* view) const {
    const int index = IndexOf(view);
    return index != kNotFound && nodes_[index].enabled;
}

// The focus is gone before the view hears of it, so that a dialog which it opens then cannot take it a second time.
void CFocusChain::DropFocus() {
    CView* focused = current_;
    current_ = nullptr;
    if (focused) focused->FocusLost();
}

void CFocusChain::SetFocus(CView* view) {
    if (!CanFocus(view)) return;
    const WeakView target = view;
    DropFocus();
    // Losing the focus may have run a dialog, which rebuilds the chain and hands the focus back.
    if (CanFocus(target)) DropFocus();
    // The second FocusLost can also remove or disable the target, so the test is repeated.
    if (!CanFocus(target)) return;
    // Set before the call, so that the view already counts as focused while it handles
    // FocusGained.
    current_ = target;
    target->FocusGained();
}

void CFocusChain::Unfocus(const CView* view) {
    if (current_ == view) DropFocus();
}

// Navigate returns null when no view is enabled. SetFocus ignores that, since IndexOf finds no
// place for null.
void CFocusChain::FocusFirst() { SetFocus(Navigate(FocusTarget::FirstEnabled)); }

void CFocusChain::EnsureFocus() {
    if (!CanFocus(current_)) FocusFirst();
}

}  // namespace ovani
