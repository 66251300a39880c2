#include "setupui/dialogs/edit_dialog.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/controls/control.h"
#include "platform/base/strings.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/modal.h"
#include "strings/dialogs.h"
#include "strings/messages.h"

namespace ovani {
namespace {

enum : NodeId { kTitle = 1, kPrompt, kField };

void OnEditBoxOk(BoardItem& button) {
    FindNodeById(button.Node().Root(), kField)->Widget()->OnAction(EngineAction::Enter);
}

constexpr PageRow kRows[] = {
    DialogRoot(CancelDialog),
    kDialogShade,
    DialogBand(350),
    DialogEdge(),
    WithId(kTitle, DialogTitle(222, 0)),
    {.id = kPrompt, .control = GuiControlType::Label, .box = {222, 279, 580}, .style = {&theme::kBodyText}},
    {.id = kField,
     .control = GuiControlType::EditBox,
     .box = {222, 475, 580, 30},
     .style = {&theme::kEditBox},
     .handler = AcceptDialog},
    DialogButton(532, 534, str::kOk, OnEditBoxOk),
    DialogButton(672, 534, str::kCancel, CancelDialog),
};

}  // namespace

std::optional<std::u16string> AskForText(std::u16string_view title, std::u16string_view prompt,
                                         std::u16string_view initial, uint16_t maximumLength) {
    ItemNode& page = BuildPage(kRows);
    BoardItemOf(page, kTitle).SetValue(title);
    BoardItemOf(page, kPrompt).SetValue(prompt);
    BoardItem& field = BoardItemOf(page, kField);
    field.SetOptions(TextLengths{.maximum = maximumLength});
    field.SetValue(initial);
    // The page's memory stays until the main loop is reached again.
    if (!RunModalDialog(page)) return std::nullopt;
    return std::u16string(field.Value().Text());
}

void ShowEditBox(efi::HiiHandle strings, StringId title, StringId prompt, char16_t* buffer, uint64_t size) {
    // The caller reads its buffer as a string, so one of its characters is kept for the terminator.
    if (!buffer || size == 0) return;
    const auto length = static_cast<uint16_t>(std::min<uint64_t>(size - 1, UINT16_MAX));
    const std::u16string_view initial(buffer, std::find(buffer, buffer + length, u'\0'));
    const auto text = strings ? AskForText(GetString(strings, title), GetString(strings, prompt), initial, length)
                              : AskForText(GetString(str::kEditBox), GetString(str::kEditBoxPrompt), initial, length);
    if (!text) return;
    const size_t kept = std::min<size_t>(text->size(), length);
    std::copy_n(text->data(), kept, buffer);
    buffer[kept] = u'\0';
}

}  // namespace ovani
