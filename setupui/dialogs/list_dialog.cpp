#include "setupui/dialogs/list_dialog.h"

#include <algorithm>

#include "gui/view/view.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/tree/binding.h"
#include "strings/messages.h"

namespace ovani {
namespace {

enum : NodeId { kOk = 1 };

constexpr int kLeft = 200;
constexpr int kWidth = kDesignWidth - 2 * kLeft;
constexpr int kTextTop = 275;
constexpr int kGap = 10;
constexpr int kButtonTop = 594;
constexpr int kCancelLeft = kLeft + kWidth - kDialogButtonWidth;
constexpr int kOkLeft = kCancelLeft - kGap - kDialogButtonWidth;

constexpr PageRow kText{
    .control = GuiControlType::Label, .box = {kLeft, kTextTop, kWidth}, .style = {&theme::kBodyText}};

constexpr Style kList{&theme::kOptionList,
                      {{Attribute::FillColor, theme::kBackground},
                       {Attribute::FocusedFillColor, theme::kBackground},
                       {Attribute::HoverFillColor, theme::kBackground},
                       {Attribute::HoverFocusedFillColor, theme::kBackground}}};

// The list takes all the room between the text and the buttons, however many lines either has.
void PlaceList(CView& list, const CView& text) {
    const int buttons = ScaleY(kButtonTop - kGap);
    const int below = text.GetY() + text.GetHeight() + (text.GetHeight() > 0 ? ScaleY(kGap) : 0);
    const int top = std::min(below, (text.GetY() + buttons) / 2);
    list.SetY(top);
    list.SetHeight(buttons - top);
}

}  // namespace

ItemNode& BuildListDialog(ListDialog dialog) {
    const PageRow frame[] = {DialogRoot(dialog.onCancel), kDialogShade, DialogBand(410), DialogEdge()};
    ItemNode& page = BuildPage(frame);
    AppendRow(page, DialogTitle(kLeft, 0)).Board().SetValue(std::move(dialog.title));
    ItemNode& text = AppendRow(page, kText);
    text.Board().SetValue(std::move(dialog.text));
    ItemNode& list = AppendRow(page, {.control = GuiControlType::OptionList,
                                      .box = {kLeft, kTextTop, kWidth, kButtonTop - kTextTop},
                                      .style = {&kList},
                                      .handler = dialog.onPick});
    list.Board().SetOptions(OneOfOptions{std::move(dialog.lines)});
    list.Board().SetValue(0);
    if (dialog.onOk) AppendRow(page, WithId(kOk, DialogButton(kOkLeft, kButtonTop, str::kOk, *dialog.onOk)));
    AppendRow(page, DialogButton(kCancelLeft, kButtonTop, str::kCancel, dialog.onCancel));

    SyncNodeWidgets(page);
    PlaceList(*list.View(), *text.View());
    return page;
}

ItemNode* OkButtonOf(const ItemNode& listDialog) { return FindNodeById(listDialog, kOk); }

}  // namespace ovani
