// The item tree. Every screen is a tree of nodes before any widget exists: a node names a widget class, holds its
// attributes and owns the item that it stands for. Nodes never touch widgets; they raise an update level, which the
// next SyncNodeWidgets applies.
//
// The session owns all trees and frees them when it ends. Keep a node in a WeakNode, which then goes null.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/control_type.h"
#include "gui/view/weak_view.h"
#include "setupui/tree/item.h"
#include "setupui/tree/style.h"

namespace ovani {

class CControl;

/// Names a node within its page; every page has its own enumeration, which starts at 1.
using NodeId = uint16_t;

/// What a widget has to catch up on. Each level includes those below it.
enum class UpdateLevel : uint8_t { None = 0, State = 1, Text = 2, Value = 4, Rebuild = 8 };

class ItemNode {
public:
    ItemNode(GuiControlType controlType, GuiValueType valueType, std::unique_ptr<ItemDescriptor> item);
    ItemNode(const ItemNode&) = delete;
    ItemNode& operator=(const ItemNode&) = delete;
    ~ItemNode();

    ItemDescriptor& Item() const { return *item_; }
    /// For a node that was built from a page row.
    BoardItem& Board() const { return *item_->AsBoardItem(); }

    ItemNode* Parent() const { return parent_; }
    ItemNode& Root();
    bool IsWithin(const ItemNode& ancestor) const;
    const std::vector<std::unique_ptr<ItemNode>>& Children() const { return children_; }

    // Null until the page is shown. A plain view has no control.
    CView* View() const;
    CControl* Widget() const;
    /// `Control` has to be the class of this node's control type.
    template <typename Control>
    Control* WidgetAs() const {
        return static_cast<Control*>(Widget());
    }

    void Raise(UpdateLevel atLeast) { level = atLeast > level ? atLeast : level; }

    const GuiControlType controlType;
    const GuiValueType valueType;
    NodeId id = 0;
    AttributeList attributes;  // given to the widget when that is made
    UpdateLevel level = UpdateLevel::Value;
    bool dormant = false;        // hidden, and left out with its subtree when widgets are made or refreshed
    bool hidesKeyboard = false;  // of a page root: the on-screen keyboard steps aside for this page

private:
    friend class ItemTree;
    friend class NodeBinding;
    friend class WeakNode;

    std::unique_ptr<ItemDescriptor> item_;
    ItemNode* parent_ = nullptr;
    std::vector<std::unique_ptr<ItemNode>> children_;
    std::shared_ptr<ItemNode*> self_;

    // The widget, and what it was last given.
    WeakView view_;
    GuiValue shownValue_;
    OptionSet shownOptions_;
    ControlState shownState_{};
};

/// A pointer to a node that goes null when the node is freed.
class WeakNode {
public:
    constexpr WeakNode() = default;
    WeakNode(ItemNode* node);
    WeakNode(ItemNode& node) : WeakNode(&node) {}

    ItemNode* Get() const { return node_ ? *node_ : nullptr; }
    operator ItemNode*() const { return Get(); }
    ItemNode* operator->() const { return Get(); }

private:
    std::shared_ptr<ItemNode*> node_;
};

/// Hands a new tree to the session.
ItemNode& AddPageRoot(std::unique_ptr<ItemNode> root);
std::vector<ItemNode*> PageRoots();

ItemNode& AppendChildNode(ItemNode& parent, std::unique_ptr<ItemNode> child);

/// Takes a page or a subtree out, with its widgets. A handler may free its own page: the memory stays until the main
/// loop is reached again. Does nothing for null.
void FreeItemTree(ItemNode* node);
void FreeChildNodes(ItemNode& parent);

/// For the session: releases the memory of what was freed, and frees every page.
void CollectFreedNodes();
void FreeAllPages();

/// The first node below `start`, in pre-order, with that id; null when there is none.
ItemNode* FindNodeById(const ItemNode& start, NodeId id);

/// Visits `node` and all below it, parents first, but no dormant subtree.
template <typename Visit>
void ForEachAwakeNode(ItemNode& node, const Visit& visit) {
    if (node.dormant) return;
    visit(node);
    for (size_t i = 0; i < node.Children().size(); ++i) ForEachAwakeNode(*node.Children()[i], visit);
}

}  // namespace ovani
