/*
 * Builds the widgets for a tree of nodes and carries changes from the items to them. A refresh
 * compares each item's answers with what the node last showed and raises its update level; a sync
 * then makes missing widgets, sends what the level asks for and clears it. Both work from parent
 * to child, since a widget is placed inside its parent's view.
 */
#include "setupui/tree/binding.h"

#include "gui/controls/control.h"
#include "gui/core/application.h"
#include "gui/core/focus_chain.h"
#include "gui/core/gui_root.h"
#include "setupui/tree/node_actions.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/widget_factory.h"

namespace ovani {

/// The only code that hands anything from a node to its widget.
class NodeBinding {
public:
    // Does nothing when the parent has no view yet, so parents must come first. The level is set
    // to `Value` and the remembered values are cleared, so that the next `Sync` fills the new
    // widget completely.
    static void CreateWidget(ItemNode& node) {
        CView* parent = ParentView(node);
        if (node.View() || !parent) return;
        node.view_ = CreateNodeWidget(node.controlType, *parent);
        node.level = UpdateLevel::Value;
        node.shownOptions_ = {};
        node.shownValue_.Wipe();
        if (CControl* widget = node.Widget()) {
            widget->SetItem(&node.Item());
            widget->ApplyAttributes(Attributes(node.attributes.data(), node.attributes.size()));
            widget->SetNotify(OnNodeAction);
        }
        if (!node.Parent() && node.View()) node.View()->SetVisible(IsShown(&node));
    }

    static void Sync(ItemNode& node, bool inFront, bool reachable) {
        if (node.dormant) return;
        // `CreateWidget` returns early while the node has a view, so the old one must go first.
        if (node.level == UpdateLevel::Rebuild) DetachPageWidgets(node);
        CreateWidget(node);
        if (!node.View()) return;

        // Cleared before the items are asked, so a level raised meanwhile is kept for the next
        // `Sync`.
        const UpdateLevel level = std::exchange(node.level, UpdateLevel::None);
        if (CControl* widget = node.Widget()) {
            // Levels are cumulative: `Text` sends text and state, `Value` sends options as well.
            // Options go first, so the value meets the new list.
            if (level >= UpdateLevel::Value) SyncNodeOptions(node, *widget);
            if (level >= UpdateLevel::Text) SyncNodeText(node, *widget);
            if (level >= UpdateLevel::State) SyncNodeState(node, *widget);
            reachable = reachable && node.shownState_ != ControlState::Hidden;
            if (inFront && node.View()->GetFocusable()) {
                GetGuiApplication().AddFocusableView(node.View(), reachable && widget->IsEnabled());
            }
        }
        for (size_t i = 0; i < node.Children().size(); ++i) Sync(*node.Children()[i], inFront, reachable);
    }

    static void Refresh(ItemNode& node) {
        if (!node.Widget()) return;
        ItemDescriptor& item = node.Item();
        const ControlState state = item.GetNodeState();
        // A hidden node's options and value are not compared below, so they may be out of date.
        // Raising to `Value` sends them all when it appears.
        if (state != node.shownState_) node.Raise(UpdateLevel::Value);
        if (state == ControlState::Hidden || node.level >= UpdateLevel::Value) return;

        if (item.BuildOptionSet() != node.shownOptions_) return node.Raise(UpdateLevel::Value);
        GuiValue value = item.GetNodeText();
        // An empty value means nothing to show, and `SyncNodeText` likewise leaves the widget as
        // it is.
        if (!value.IsEmpty() && value != node.shownValue_) node.Raise(UpdateLevel::Text);
        value.Wipe();
    }

    // Judges by the state last shown, not by asking the items. Null, the parent of a root, counts
    // as reachable.
    static bool IsReachable(const ItemNode* node) {
        return !node || (!node->dormant && node->shownState_ != ControlState::Hidden && IsReachable(node->Parent()));
    }

private:
    static CView* ParentView(const ItemNode& node) {
        const ItemNode* parent = node.Parent();
        if (!parent) return GetGuiRoot().GetDesktopView();
        return parent->Widget() ? parent->Widget()->GetContentContainer() : parent->View();
    }

    // A list makes a widget for each of its options, so it is spared options that it has already.
    static void SyncNodeOptions(ItemNode& node, CControl& widget) {
        OptionSet options = node.Item().BuildOptionSet();
        if (options == node.shownOptions_) return;
        node.shownOptions_ = options;
        widget.SetOptions(std::move(options));
    }

    static void SyncNodeText(ItemNode& node, CControl& widget) {
        widget.SetValueType(node.valueType);
        GuiValue value = node.Item().GetNodeText();
        if (value.IsEmpty()) return;
        // The old text is wiped before it is replaced, and the copy is kept before `value` is
        // moved away.
        node.shownValue_.Wipe();
        node.shownValue_ = value;
        widget.SetValue(std::move(value));
    }

    static void SyncNodeState(ItemNode& node, CControl& widget) {
        widget.SetFocusable(node.Item().IsFocusable());
        node.shownState_ = node.Item().GetNodeState();
        // Whether a page is visible is for ShowPage to say.
        if (node.Parent()) widget.SetState(node.shownState_);
        if (const bool dimmed = node.Item().IsDimmed(); dimmed != widget.IsDimmed()) {
            widget.SetDimmed(dimmed);
            widget.GetView()->SetPointerEnabled(!dimmed);
        }
    }
};

// A page's rows are stacked once, when all have been made or changed.
void CreateTreeWidgets(ItemNode& node) {
    const LayoutBatch batch;
    ForEachAwakeNode(node, NodeBinding::CreateWidget);
}

void DetachPageWidgets(ItemNode& node) {
    if (CView* view = node.View()) view->Remove();
}

void SyncNodeWidgets(ItemNode& node) {
    const LayoutBatch batch;
    // The sync may start in the middle of a page, so hidden or dormant ancestors are taken into
    // account here.
    const bool reachable = NodeBinding::IsReachable(node.Parent());
    NodeBinding::Sync(node, IsShown(&node.Root()), reachable);
}

void RefreshNodeTexts(ItemNode& node) { ForEachAwakeNode(node, NodeBinding::Refresh); }

void RefreshAndSync(ItemNode& node) {
    RefreshNodeTexts(node);
    SyncNodeWidgets(node);
}

void RefreshMainPages() {
    for (ItemNode* page : PageRoots()) RefreshNodeTexts(*page);
}

bool FocusNode(ItemNode& node) {
    if (!node.View() || !NodeBinding::IsReachable(&node)) return false;
    // The search can run past the node's own widgets, hence the check with `IsWithin`. The
    // reference is weak because moving the focus may remove the view, so it is tested again
    // afterwards.
    const WeakView target = CView::NextFocusable(node.View());
    if (!target || !target->IsWithin(node.View())) return false;
    GetGuiApplication().SetFocusedView(target);
    if (!target || GetFocusChain().GetFocusedView() != target) return false;

    ScrollIntoView(target);
    return true;
}

ItemNode* FocusedNode() {
    // The focus may be on a part of a widget, such as a field of the date editor.
    for (CView* view = GetFocusChain().GetFocusedView(); view; view = view->GetParent()) {
        const CControl* control = view->GetOwner() ? view->GetOwner()->AsControl() : nullptr;
        if (control && control->GetItem()) return &control->GetItem()->Node();
    }
    return nullptr;
}

}  // namespace ovani
