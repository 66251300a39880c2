#include "setupui/dialogs/message_box.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/view/view.h"
#include "platform/base/strings.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/modal.h"
#include "setupui/session/post_boxes.h"
#include "setupui/tree/binding.h"
#include "strings/messages.h"

namespace ovani {
namespace {

enum : NodeId { kBand = 1, kEdge, kTitle, kText, kOk, kCancel };

constexpr int kBandHeight = 350;
constexpr int kLeft = 225;
constexpr int kButtonTop = 534;
constexpr int kGapAboveButtons = 10;

/// The root of a box, which knows what its two answers lead to.
class Question final : public BoardItem {
public:
    using BoardItem::BoardItem;

    static Question& Of(ItemNode& page) { return static_cast<Question&>(page.Item()); }

    std::function<void()> onOk = AcceptDialog;
    std::function<void()> onCancel = CancelDialog;
    std::function<void()> onEscape = CancelDialog;
};

void OnConfirmOk(BoardItem& item) { Question::Of(item.Node().Root()).onOk(); }
void OnConfirmCancel(BoardItem& item) { Question::Of(item.Node().Root()).onCancel(); }
void OnConfirmEscape(BoardItem& item) { Question::Of(item.Node().Root()).onEscape(); }

constexpr PageRow kRows[] = {
    DialogRoot(OnConfirmEscape, MakeItem<Question>),
    kDialogShade,
    WithId(kBand, DialogBand(kBandHeight)),
    WithId(kEdge, DialogEdge()),
    WithId(kTitle, DialogTitle(kLeft, 0)),
    {.id = kText, .control = GuiControlType::Label, .box = {kLeft, 279, 600}, .style = {&theme::kBodyText}},
};

constexpr PageRow kTwoButtons[] = {WithId(kOk, DialogButton(520, kButtonTop, str::kOk, OnConfirmOk)),
                                   WithId(kCancel, DialogButton(660, kButtonTop, str::kCancel, OnConfirmCancel))};
constexpr PageRow kOnlyButton =
    WithId(kOk, DialogButton((kDesignWidth - kDialogButtonWidth) / 2, kButtonTop, str::kOk, OnConfirmOk));

CView& ViewOfRow(const ItemNode& page, NodeId id) { return *FindNodeById(page, id)->View(); }

void MoveRows(const ItemNode& page, std::initializer_list<NodeId> ids, int down) {
    for (const NodeId id : ids) {
        if (const ItemNode* node = FindNodeById(page, id)) node->View()->SetY(node->View()->GetY() + down);
    }
}

// A long text makes the band grow at both ends, as far as the screen allows.
void MakeRoomForText(ItemNode& page) {
    SyncNodeWidgets(page);
    const CView& text = ViewOfRow(page, kText);
    const int lacking = text.GetY() + text.GetHeight() + ScaleY(kGapAboveButtons) - ScaleY(kButtonTop);
    if (lacking <= 0) return;
    const int growth = std::min(lacking, ScaleY(kDesignHeight - kBandHeight));
    const int up = growth * kDialogTop / (kDesignHeight - kBandHeight);
    MoveRows(page, {kBand, kEdge, kTitle, kText}, -up);
    MoveRows(page, {kOk, kCancel}, growth - up);
    ViewOfRow(page, kBand).SetHeight(ScaleY(kBandHeight) + growth);
}

ItemNode& BuildConfirmationPage(std::u16string_view title, std::u16string_view text, BoxType type) {
    ItemNode& page = BuildPage(kRows);
    BoardItemOf(page, kTitle).SetValue(title);
    BoardItemOf(page, kText).SetValue(text);
    const BoxType layout = ButtonLayout(type);
    for (const PageRow& row : layout == BoxType::Ok ? std::span(&kOnlyButton, 1) : kTwoButtons) AppendRow(page, row);
    if (layout == BoxType::YesNo) {
        BoardItemOf(page, kOk).SetText(str::kYes);
        BoardItemOf(page, kCancel).SetText(str::kNo);
    }
    MakeRoomForText(page);
    page.hidesKeyboard = true;
    return page;
}

std::u16string TitleOf(const MessageDescriptor& message) { return GetString(message.Strings(), message.title); }
std::u16string TextOf(const MessageDescriptor& message) { return GetString(message.Strings(), message.text); }

std::function<void()> ClosingFirst(std::function<void()> answer) {
    return [answer = std::move(answer)] {
        ClosePopup();
        if (answer) answer();
    };
}

}  // namespace

uint8_t ShowGuiMessageBox(std::u16string_view title, std::u16string_view text, BoxType type) {
    return RunModalDialog(BuildConfirmationPage(title, text, type)) ? kFirstButton : kSecondButton;
}

uint8_t ShowGuiMessageBox(const MessageDescriptor& message, BoxType type) {
    return ShowGuiMessageBox(TitleOf(message), TextOf(message), type);
}

uint8_t ShowGuiMessageBoxText(StringId title, std::u16string_view text, BoxType type) {
    return ShowGuiMessageBox(GetString(title), text, type);
}

uint8_t ShowGuiMessageBoxTokens(StringId title, StringId text, BoxType type) {
    return ShowGuiMessageBox({.title = title, .text = text}, type);
}

Status ShowGuiMessageBoxStrings(const char16_t* title, const char16_t* text, BoxType type, uint8_t* button) {
    if (const auto handed = HandOnOutsideSession<&PostBoxes::messageBox>(title, text, type, button)) return *handed;
    const uint8_t answer = ShowGuiMessageBox(ViewOf(title), ViewOf(text), type);
    if (button) *button = answer;
    return Status::Success;
}

void ShowConfirmation(const MessageDescriptor& question, std::function<void()> onOk, std::function<void()> onCancel) {
    ItemNode& page = BuildConfirmationPage(TitleOf(question), TextOf(question), BoxType::OkCancel);
    Question& answers = Question::Of(page);
    answers.onOk = ClosingFirst(std::move(onOk));
    answers.onCancel = ClosingFirst(std::move(onCancel));
    answers.onEscape = ClosePopup;
    ShowPopup(page);
}

}  // namespace ovani
