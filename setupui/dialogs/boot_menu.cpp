/*
 * Shows the enabled boot entries in a list popup and boots the picked one. The popup knows only
 * line numbers, so EnabledPositions serves both sides: it selects the names to show and later
 * turns the picked line back into a position among all entries.
 */
#include "setupui/dialogs/boot_menu.h"

#include "engine/hii/strings.h"
#include "include/variables/board_item_control.h"
#include "platform/base/variables.h"
#include "post/boot/entries.h"
#include "setupui/dialogs/list_dialog.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/session/features.h"
#include "setupui/session/launch.h"
#include "strings/dialogs.h"

namespace ovani {
namespace {

std::vector<size_t> EnabledPositions(const std::vector<BootEntry>& entries) {
    std::vector<size_t> positions;
    for (size_t position = 0; position < entries.size(); ++position) {
        if (!IsBootEntryDisabled(entries[position])) positions.push_back(position);
    }
    return positions;
}

void BootChosenEntry(BoardItem& list) {
    const std::vector<size_t> positions = EnabledPositions(BootEntries());
    // Read before ClosePopup, since the list belongs to the popup being closed.
    const uint64_t line = list.Value().Number();
    ClosePopup();
    // The entries are fetched afresh, so the line may lie beyond a shorter list; nothing is booted
    // then.
    if (line < positions.size()) BootEntryFromSetup(positions[line]);
}

}  // namespace

void OpenBootMenuPopup() {
    std::vector<std::u16string> names;
    const std::vector<BootEntry> entries = BootEntries();
    for (const size_t position : EnabledPositions(entries)) names.push_back(entries[position].Name());
    if (names.empty()) {
        ShowGuiMessageBoxTokens(str::kBootMenu, str::kNoBootableDevices);
        return;
    }
    ShowPopup(BuildListDialog({.title = GetString(str::kBootMenu),
                               .lines = std::move(names),
                               .onPick = BootChosenEntry,
                               .onCancel = ClosePopup}));
}

void OnBootMenuHotKey() {
    // If the variable cannot be read, the key does nothing.
    const auto items = ReadVariableAs<BoardItemControl>(BoardItemControl::kName, BoardItemControl::kGuid);
    if (items && items->bootMenuKey && Features().isEasyModeShown()) OpenBootMenuPopup();
}

}  // namespace ovani
