#include "setupui/dialogs/progress_box.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/core/application.h"
#include "gui/core/screen.h"
#include "gui/core/updatable.h"
#include "gui/view/view.h"
#include "include/protocols/board_mouse.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/scope.h"
#include "platform/base/services.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/modal.h"
#include "setupui/session/post_boxes.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "strings/dialogs.h"
#include "strings/messages.h"

namespace ovani {
namespace {

enum : NodeId { kTitle = 1, kText, kPercentage, kBar };

constexpr uint64_t kComplete = 100;
constexpr size_t kMostDots = 3;

void ShowPointer(bool show) {
    GetScreen().GetCursorView()->SetVisible(show);
    if (auto* mouse = LocateProtocol<BoardMouseProtocol>()) {
        mouse->SetCursorMode(mouse, show ? BoardMouseProtocol::kCursorModeSetup : BoardMouseProtocol::kCursorModeOff);
    }
}

/// The root of the page, which is kept, with its last texts, for the rest of the session.
class ProgressBox final : public BoardItem {
public:
    using BoardItem::BoardItem;

    BoardItem& Row(NodeId id) const { return BoardItemOf(Node(), id); }

    void Open(uint64_t percent) {
        dots_ = 0;
        Row(kPercentage).SetText(0);
        Draw(percent);
    }

    /// Gives the key that was pressed meanwhile, if any.
    AcceptedKey Update(uint64_t percent) {
        // An operation at 100% has not ended yet, so the figure stays below that and dots show that it is alive.
        std::u16string text = Format(GetString(str::kProgressPercentage), std::min(percent, kComplete - 1));
        if (percent >= kComplete) text.append(dots_++ % (kMostDots + 1), u'.');
        Row(kPercentage).SetValue(std::move(text));
        Draw(percent);
        return std::exchange(pressed_, {});
    }

    void Close() {
        ShowPointer(true);
        if (IsShown(&Node())) before_.Return();
        if (!IsShown(&Node()) && Node().View()) Node().View()->SetVisible(false);
    }

    void OnShown() override { ShowPointer(false); }

    void OnKey(ControlNotification& key) override {
        const KeyRecord& record = GetGuiApplication().CurrentKey();
        pressed_ = {record.scanCode, record.unicodeChar, record.shiftState};
        key.handled = true;
    }

private:
    void Draw(uint64_t percent) {
        Row(kBar).SetValue(std::min(percent, kComplete));
        if (!IsShown(&Node())) {
            before_ = ReturnPoint();
            ShowPage(&Node());
        }
        SyncNodeWidgets(Node());
        ProcessUpdateList();
        GetGuiApplication().RunSinglePass();
    }

    ReturnPoint before_;
    AcceptedKey pressed_;
    size_t dots_ = 0;
};

constexpr PageRow kRows[] = {
    {.control = GuiControlType::Page, .box = kFullScreen, .item = MakeItem<ProgressBox>},
    kDialogShade,
    DialogBand(350),
    DialogEdge(),
    WithId(kTitle, DialogTitle(225, str::kProgressBoxTitle)),
    {.id = kText,
     .control = GuiControlType::Label,
     .box = {225, 279, 574},
     .style = {&theme::kBodyText},
     .text = str::kProgressBoxText},
    {.id = kPercentage, .control = GuiControlType::Label, .box = {225, 424, 574}, .style = {&theme::kBodyText}},
    {.id = kBar,
     .control = GuiControlType::ProgressBar,
     .box = {225, 450, 574, 30},
     .style = {nullptr, {{Attribute::LineColor, theme::kAccent}, {Attribute::FillColor, theme::kRule}}}},
};

WeakNode page;

ProgressBox& TheBox() {
    if (!page) page = BuildPage(kRows);
    return static_cast<ProgressBox&>(page->Item());
}

}  // namespace

void OpenProgressBox(std::u16string_view title, std::u16string_view text, uint64_t percent) {
    TheBox().Row(kTitle).SetValue(title);
    TheBox().Row(kText).SetValue(text);
    TheBox().Open(percent);
}

void UpdateProgressBox(uint64_t percent, std::optional<std::u16string_view> text) {
    if (text) TheBox().Row(kText).SetValue(*text);
    TheBox().Update(percent);
}

void CloseProgressBox() { TheBox().Close(); }

Status ShowProgressService(ProgressAction action, const char16_t* title, const char16_t* text, const char16_t* legend,
                           uint64_t percent, void** box, AcceptedKey* pressed) {
    if (const auto handed =
            HandOnOutsideSession<&PostBoxes::progressBox>(action, title, text, legend, percent, box, pressed))
        return *handed;
    if (!System().conOut) return Status::NotReady;
    if (action == ProgressAction::Close) {
        CloseProgressBox();
        if (box) *box = nullptr;
    }
    if (action != ProgressAction::Open && action != ProgressAction::Update) return Status::Success;
    if (action == ProgressAction::Update && !box) return Status::Unsupported;

    ProgressBox& progress = TheBox();
    if (title) progress.Row(kTitle).SetValue(title);
    if (text) progress.Row(kText).SetValue(text);
    if (box) *box = &progress;
    AcceptedKey key;
    if (action == ProgressAction::Open) {
        progress.Open(percent);
    } else {
        key = progress.Update(percent);
    }
    if (pressed) *pressed = key;
    return Status::Success;
}

}  // namespace ovani
