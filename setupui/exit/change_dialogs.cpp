/*
 * Fills a list dialog with lines and opens it as a popup: the pending changes come from
 * BuildChangeList, the last saved ones from ReadEventLog. Only the pending list has an Ok action,
 * which closes the popup and hands the changes on to be saved, logged and followed by a reset.
 */
#include "setupui/exit/change_dialogs.h"

#include "engine/hii/strings.h"
#include "setupui/dialogs/list_dialog.h"
#include "setupui/dialogs/modal.h"
#include "setupui/exit/change_list.h"
#include "setupui/exit/event_log.h"
#include "setupui/exit/saving.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "strings/dialogs.h"
#include "strings/messages.h"

namespace ovani {
namespace {

std::vector<std::u16string> OrNoChanges(std::vector<std::u16string> lines) {
    if (lines.empty()) lines.push_back(GetString(str::kNoChanges));
    return lines;
}

void OnSaveAndResetOk() {
    // Built afresh, because the dialog's own lines may be the single "no changes" text from
    // OrNoChanges. An empty list must stay empty here, since WriteEventLog writes nothing for one.
    const std::vector<std::u16string> changes = BuildChangeList(EntrySnapshot());
    ClosePopup();
    SaveLogAndReset(changes);
}

}  // namespace

void ShowSaveAndResetDialog() {
    RunPhase(Features().listingChanges);
    ItemNode& page = BuildListDialog({.title = GetString(str::kSaveAndReset),
                                      .text = GetString(str::kAskSaveAndReset),
                                      .lines = OrNoChanges(BuildChangeList(EntrySnapshot())),
                                      .onOk = OnSaveAndResetOk,
                                      .onCancel = ClosePopup});
    ShowPopup(page, OkButtonOf(page));
}

void ShowLastModified() {
    ShowPopup(BuildListDialog({.title = GetString(str::kLastModified),
                               .text = GetString(str::kLastModifiedText),
                               .lines = OrNoChanges(ReadEventLog()),
                               .onCancel = ClosePopup}));
}

}  // namespace ovani
