// The page that all dialogs with a list share: a title, a text, the list, and one or two buttons.
#pragma once

#include <string>
#include <vector>

#include "setupui/tree/item_node.h"

namespace ovani {

struct ListDialog {
    std::u16string title;
    std::u16string text{};
    std::vector<std::u16string> lines;
    /// Gets the list's item, whose value is the index of the line.
    ItemHandler onPick{};
    /// Without a handler there is no Ok button.
    std::optional<ItemHandler> onOk{};
    /// Also for Esc.
    ItemHandler onCancel;
};

ItemNode& BuildListDialog(ListDialog dialog);

/// Null when the dialog has none.
ItemNode* OkButtonOf(const ItemNode& listDialog);

}  // namespace ovani
