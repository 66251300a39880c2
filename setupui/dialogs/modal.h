// Running a page as a modal dialog. Dialogs nest: each goes back to whatever was in front of the screen before it.
#pragma once

#include "setupui/tree/item_node.h"

namespace ovani {

/// Remembers the page in front and its focus.
class ReturnPoint {
public:
    ReturnPoint();

    /// Shows that page again, or the current page if it is gone.
    void Return() const;

private:
    WeakNode page_;
    WeakNode focus_;
};

/// Shows a page that was built for this call, and waits until one of its handlers calls `AcceptDialog` (true) or
/// `CancelDialog` (false). Then frees it. Meanwhile hot keys are off, and picking from an option list accepts.
bool RunModalDialog(ItemNode& page, ItemNode* focus = nullptr);
void AcceptDialog();
void CancelDialog();

/// Shows a page that runs in the main loop, until a handler calls `ClosePopup`. It takes the place of an earlier one.
void ShowPopup(ItemNode& page, ItemNode* focus = nullptr);
/// Frees the page of `ShowPopup`, and shows the current page again.
void ClosePopup();

/// After a dialog has changed many values or the language: refreshes all pages and shows the current one, the
/// Advanced-mode frame with the focus on its tab.
void ShowRefreshedPage();

}  // namespace ovani
