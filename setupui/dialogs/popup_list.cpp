#include "setupui/dialogs/popup_list.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/controls/option_list.h"
#include "setupui/dialogs/list_dialog.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/session/post_boxes.h"
#include "strings/dialogs.h"
#include "strings/messages.h"

namespace ovani {
namespace {

bool IsSelectable(const PopupMenuItem& item) {
    return item.type != MenuItemType::Grayed && item.type != MenuItemType::Key;
}

}  // namespace

std::optional<size_t> RunPopupList(std::u16string_view title, std::u16string_view legend,
                                   std::vector<std::u16string> lines) {
    if (lines.empty()) {
        ShowConfirmation({.title = str::kError, .text = str::kNoValidFile});
        return std::nullopt;
    }
    // Only picking a line chooses it; either button just leaves.
    ItemNode& page = BuildListDialog({.title = std::u16string(title),
                                      .text = std::u16string(legend),
                                      .lines = std::move(lines),
                                      .onOk = CancelDialog,
                                      .onCancel = CancelDialog});
    page.hidesKeyboard = true;
    if (!RunModalDialog(page)) return std::nullopt;
    return GetPopupSelection().index;
}

Status PopupSelect(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items, uint16_t itemCount,
                   uint16_t* selected) {
    if (const auto handed = HandOnOutsideSession<&PostBoxes::menu>(strings, title, legend, items, itemCount, selected))
        return *handed;
    if (!items || !selected) return Status::InvalidParameter;
    if (!strings) strings = kOwnPackage;

    const std::span menu(items, itemCount);
    std::vector<StringId> shown;
    std::vector<std::u16string> lines;
    for (PopupMenuItem& item : menu) {
        if (IsSelectable(item) && item.text == PopupMenuItem::kUnavailable) item.type = MenuItemType::Grayed;
        if (!IsSelectable(item)) continue;
        shown.push_back(item.text);
        lines.push_back(GetString(strings, item.text));
    }

    const auto line =
        RunPopupList(title == kInvalidStringId ? GetString(str::kSelectFileSystem) : GetString(strings, title),
                     legend == kInvalidStringId ? u"" : GetString(strings, legend), std::move(lines));
    if (!line) return Status::Unsupported;
    const auto hasChosenText = [&](const PopupMenuItem& item) {
        return IsSelectable(item) && item.text == shown[*line];
    };
    *selected = static_cast<uint16_t>(std::find_if(menu.begin(), menu.end(), hasChosenText) - menu.begin());
    return Status::Success;
}

}  // namespace ovani
