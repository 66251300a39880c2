// Which page is in front, and where dialogs return to.
#pragma once

#include "setupui/tree/item_node.h"

namespace ovani {

/// The full-screen page that dialogs and popups return to, and the node to focus there.
extern WeakNode CurrentPage;
extern WeakNode CurrentItem;

/// The page of the last ShowPage.
ItemNode* ShownPage();
inline bool IsShown(const ItemNode* page) { return page && page == ShownPage(); }

/// Brings a page to the front, making its widgets if it has none and applying its pending levels. Pages that lay over
/// it are hidden. Without a `focus` the first focusable widget takes it. Does nothing for a null page.
void ShowPage(ItemNode* page, ItemNode* focus = nullptr);

/// ShowPage(CurrentPage, CurrentItem).
void ShowCurrentPage();

/// Makes `page` the one that dialogs return to, and shows it.
void SwitchToPage(ItemNode& page, ItemNode* focus = nullptr);

/// The current page and item, kept by a full-screen page that takes their place. Leaving it must make them current
/// again, and not only show them: every dialog closed later shows the current page.
struct PagePlace {
    WeakNode page;
    WeakNode item;
};
PagePlace CurrentPlace();
/// SwitchToPage of the kept page and item. False, doing nothing, when that page is gone.
bool ReturnToPlace(const PagePlace& place);

/// True inside ShowPage, when widgets gain and lose the focus without the user's doing.
bool IsSwitchingPage();

/// For the session's end.
void ResetPageSwitching();

}  // namespace ovani
