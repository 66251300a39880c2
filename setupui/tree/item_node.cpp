#include "setupui/tree/item_node.h"

#include <algorithm>

#include "gui/controls/control.h"

namespace ovani {

using NodeList = std::vector<std::unique_ptr<ItemNode>>;

/// The one owner of all nodes.
class ItemTree {
public:
    static NodeList& Pages() {
        static NodeList pages;
        return pages;
    }

    static NodeList& Freed() {
        static NodeList freed;
        return freed;
    }

    static ItemNode& Append(ItemNode* parent, std::unique_ptr<ItemNode> node) {
        node->parent_ = parent;
        return *SiblingsUnder(parent).emplace_back(std::move(node));
    }

    static void Free(ItemNode& node) {
        NodeList& siblings = SiblingsUnder(node.parent_);
        const auto place = std::find_if(siblings.begin(), siblings.end(), [&](auto& n) { return n.get() == &node; });
        if (place == siblings.end()) return;
        Freed().push_back(std::move(*place));
        siblings.erase(place);
        node.parent_ = nullptr;
        ClearWeakPointers(node);
        if (CView* view = node.View()) view->Remove();
    }

private:
    static NodeList& SiblingsUnder(ItemNode* parent) { return parent ? parent->children_ : Pages(); }

    static void ClearWeakPointers(ItemNode& node) {
        *node.self_ = nullptr;
        for (const auto& child : node.children_) ClearWeakPointers(*child);
    }
};

ItemNode::ItemNode(GuiControlType control, GuiValueType value, std::unique_ptr<ItemDescriptor> item)
    : controlType(control), valueType(value), item_(std::move(item)), self_(std::make_shared<ItemNode*>(this)) {
    item_->node_ = this;
}

ItemNode::~ItemNode() {
    *self_ = nullptr;
    shownValue_.Wipe();
}

ItemNode& ItemNode::Root() { return parent_ ? parent_->Root() : *this; }

bool ItemNode::IsWithin(const ItemNode& ancestor) const {
    return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

CView* ItemNode::View() const { return view_; }

CControl* ItemNode::Widget() const { return view_ && view_->GetOwner() ? view_->GetOwner()->AsControl() : nullptr; }

WeakNode::WeakNode(ItemNode* node) : node_(node ? node->self_ : nullptr) {}

ItemNode& AddPageRoot(std::unique_ptr<ItemNode> root) { return ItemTree::Append(nullptr, std::move(root)); }

std::vector<ItemNode*> PageRoots() {
    std::vector<ItemNode*> roots;
    for (const auto& page : ItemTree::Pages()) roots.push_back(page.get());
    return roots;
}

ItemNode& AppendChildNode(ItemNode& parent, std::unique_ptr<ItemNode> child) {
    return ItemTree::Append(&parent, std::move(child));
}

void FreeItemTree(ItemNode* node) {
    if (node) ItemTree::Free(*node);
}

void FreeChildNodes(ItemNode& parent) {
    while (!parent.Children().empty()) ItemTree::Free(*parent.Children().back());
}

void CollectFreedNodes() {
    // An item's destructor may free further pages.
    while (!ItemTree::Freed().empty()) NodeList().swap(ItemTree::Freed());
}

void FreeAllPages() {
    while (!ItemTree::Pages().empty()) ItemTree::Free(*ItemTree::Pages().back());
    CollectFreedNodes();
}

ItemNode* FindNodeById(const ItemNode& start, NodeId id) {
    for (const auto& child : start.Children()) {
        if (child->id == id) return child.get();
        if (ItemNode* found = FindNodeById(*child, id)) return found;
    }
    return nullptr;
}

}  // namespace ovani
