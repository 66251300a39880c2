// Keeps widgets in step with their nodes.
#pragma once

#include "setupui/tree/item_node.h"

namespace ovani {

/// Makes the missing widgets of a subtree and gives each its item and attributes. Values follow with SyncNodeWidgets.
void CreateTreeWidgets(ItemNode& node);

/// Removes the widgets of a subtree; the next SyncNodeWidgets makes new ones.
void DetachPageWidgets(ItemNode& node);

/// Makes the missing widgets of a subtree, then applies and clears its update levels. Only widgets of the page in
/// front enter the focus chain, so a page may be kept up to date behind a dialog.
void SyncNodeWidgets(ItemNode& node);

/// Asks every item of a subtree again, and raises the level of those whose value, options or state have changed.
void RefreshNodeTexts(ItemNode& node);

/// Both of the above: shows at once whatever has changed.
void RefreshAndSync(ItemNode& node);

/// RefreshNodeTexts for every page that has widgets, as after a change of language or of many values.
void RefreshMainPages();

/// Gives the focus to the node's widget, or else to the first focusable one within it, and scrolls that into view.
/// False when there is none.
bool FocusNode(ItemNode& node);

/// The node whose widget has the focus, or null.
ItemNode* FocusedNode();

}  // namespace ovani
