#include "engine/text_setup/page.h"

#include "engine/expressions/conditions.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/text_setup/application.h"
#include "engine/text_setup/page_history.h"
#include "engine/text_setup/page_lookup.h"
#include "engine/ui/action.h"
#include "engine/variables/save.h"
#include "strings/engine.h"
#include "strings/text_setup.h"

namespace ovani {

UiPage::UiPage(const PageRecord& record) : index_(record.index) {
    for (const FrameLayout& layout : ActiveFrameLayout()) {
        auto frame = std::make_unique<UiFrame>(index_, layout);
        static_cast<void>(frame->Setup(record));
        frames_.push_back(std::move(frame));
    }
}

UiFrame* UiPage::FrameOfType(FrameType type) const {
    for (const auto& frame : frames_) {
        if (frame->Type() == type) return frame.get();
    }
    return nullptr;
}

bool UiPage::HasModalControl() const {
    for (const auto& frame : frames_) {
        if (const UiControl* focused = frame->Focused(); focused && focused->IsEditing()) return true;
    }
    return false;
}

void UiPage::SetTexts() {
    const auto setMemo = [this](FrameType type, std::u16string text) {
        if (UiFrame* frame = FrameOfType(type); frame && frame->Memo()) frame->Memo()->SetText(std::move(text));
    };
    std::u16string help;
    if (UiFrame* controls = FrameOfType(FrameType::Controls)) {
        if (const UiControl* focused = controls->Focused(); focused && focused->Record().help != 0)
            help = GetString(focused->Record().handle, focused->Record().help);
    }
    setMemo(FrameType::Help, std::move(help));
    setMemo(FrameType::Title,
            GetString(kOwnPackage, Tables().layout.title != 0 ? Tables().layout.title : str::kSetupTitle));
    setMemo(FrameType::KeyHelp, GetString(kOwnPackage, str::kKeyLegend));
    setMemo(FrameType::BottomLine, GetString(kOwnPackage, str::kVersionLine));
}

Status UiPage::Draw() {
    UiFrame* controls = FrameOfType(FrameType::Controls);
    if (controls && controls->Focused() && controls->Focused()->IsEditing()) return controls->Draw();
    const UiControl* focusedBefore = controls ? controls->Focused() : nullptr;
    SetTexts();
    for (const auto& frame : frames_) frame->Draw();
    // Drawing may have moved the focus, and the help follows it.
    if (controls && controls->Focused() != focusedBefore) {
        SetTexts();
        for (const auto& frame : frames_) frame->Draw();
    }
    return Status::Success;
}

Status UiPage::HandleAction(UiAction& action) {
    Status result = Status::Unsupported;
    for (const FrameType type : {FrameType::Controls, FrameType::Title, FrameType::Help, FrameType::KeyHelp,
                                 FrameType::MenuBar, FrameType::BottomLine}) {
        UiFrame* frame = FrameOfType(type);
        if (frame && Succeeded(result = frame->HandleAction(action))) break;
    }
    if (Failed(result)) {
        if (IsModalPage(index_) && action.Key()) {
            action.ClearAction();
            return Status::Unsupported;
        }
        if ((action.Key() || action.Mouse()) && action.Meaning() == EngineAction::Escape) {
            PageGoBack();
            result = Status::Success;
        }
    }
    return result;
}

void PageGoBack() {
    const PageIndex current = TextSetupCurrentPage();
    const PageRecord* record = Tables().Page(current);
    if (!record) return;
    PageIndex parent = record->parent;
    const bool inHistory = Succeeded(PageHistoryFind(current, parent));
    if (!inHistory && record->parent == kRootPage) {
        TextSetupSetExit(ExitWithoutSaving());
        return;
    }
    if (parent == current || PageInconsistencyCheck(*record)) return;
    if (UiPage* page = TextSetupPage(current)) {
        if (UiFrame* controls = page->FrameOfType(FrameType::Controls)) controls->FocusFirst();
    }
    TextSetupShowPage(parent, RefreshLevel::Reference);
}

}  // namespace ovani
