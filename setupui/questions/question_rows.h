// The engine's controls as rows of the item tree: a prompt, live read-outs where the board has some, and a value. The
// rows edit their questions wherever they are placed: on an Advanced-mode page, among favourites or search results.
#pragma once

#include "engine/forms/records.h"
#include "setupui/tree/item_node.h"

namespace ovani {

inline constexpr int kQuestionRowWidth = 816;

/// For the vertical list that holds the rows.
extern const Style kQuestionListStyle;
/// For other rows of such a list: a flow container that shows the focus, and a button within it.
extern const Style kSelectableRowStyle;
extern const Style kRowButtonStyle;

enum class Readouts : bool { Without, With };

/// Appends the row of one control. Null for a control that shows nothing, such as a rule.
ItemNode* BuildControlRow(ItemNode& list, ControlRecord& control, Readouts readouts = Readouts::With);

/// Appends the rows of all controls of a page, with one row for each entry of a list-type control.
void BuildPageRows(ItemNode& list, PageRecord& page);

/// Whether the control stands for a list, such as the boot order, and gets one row for each entry.
bool IsListControl(const ControlRecord& control);

}  // namespace ovani
