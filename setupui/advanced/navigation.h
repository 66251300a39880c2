// Moving between the engine's pages inside the Advanced-mode frame. A tab remembers the deepest page visited under it,
// and a page the row that last had the focus.
#pragma once

#include <cstdint>
#include <string>

#include "engine/forms/records.h"
#include "platform/uefi/types.h"

namespace ovani {

class ItemNode;
class QuestionItem;

/// The node of the page on display in the frame, or null.
ItemNode* AdvancedPage();

/// Puts an engine page on display. Nothing happens for one that cannot be shown.
void ShowAdvancedPage(PageIndex index);

/// Selects a tab, without a slide.
void SelectTabForForm(uint16_t formId);

/// Shows the frame with the question's page on display under its own tab, and the question focused.
void JumpToQuestion(const ControlRecord& question);

/// Goes up to the parent page. False on a top page.
bool ShowParentPage();

/// The engine's back request: Unsupported after going up one page, Success after asking whether to leave.
Status LeaveCurrentForm();

/// The titles from the tab down to the page, separated by '\'.
std::u16string GetPagePath(PageIndex index);

/// Brings the tabs and the lists of the page on display up to date: entries may have come, gone or been renamed.
void RebuildExpandedRows();
/// The same without refreshing the page's values and keeping the focus on it, for a caller that refreshes more than
/// the page. False before navigation has started.
bool UpdateExpandedRows();

/// Shows the help of a row that gained the focus and remembers the row, or clears the help line.
void ShowRowHelp(const QuestionItem& row, bool hasFocus);

/// Moves the focus into the page on display if the frame is in front and no usable widget has it.
void KeepFocusOnPage();

// For the frame and the session.

/// Gives every top page a tab in `tabBar`. The pages go into `pageArea` when they are first shown.
void StartNavigation(ItemNode& tabBar, ItemNode& pageArea);

/// Drops the page's node, whose rows would outlive their questions.
void ForgetAdvancedPage(const PageRecord& page);

/// After form sets came, changed or went: brings the tabs and the page on display up to date.
void RebindPageItems();

}  // namespace ovani
