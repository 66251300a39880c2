#include "engine/text_setup/application.h"

#include "engine/browser/hosts.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/tables.h"
#include "engine/input/keys.h"
#include "engine/questions/control_values.h"
#include "engine/text/screen.h"
#include "engine/text/style.h"
#include "engine/text_setup/hot_keys.h"
#include "engine/text_setup/page_history.h"
#include "engine/text_setup/page_lookup.h"
#include "engine/text_setup/services.h"
#include "engine/text_setup/version_strings.h"
#include "engine/variables/save.h"
#include "platform/base/scope.h"

namespace ovani {
namespace {

UiApplication* application = nullptr;

/// Where the text setup opens: the page that a boot flow asked for, else the first tab.
PageIndex StartPage() {
    if (const PageRecord* start = Tables().Page(StartPageIndex);
        start && start->IsLive() && StartPageIndex != kRootPage)
        return StartPageIndex;
    for (const PageRecord& page : Tables().pages) {
        if (page.IsLive() && page.index != kRootPage && page.parent == kRootPage && !page.flags.noTab)
            return page.index;
    }
    return kRootPage;
}

}  // namespace

TextSetupServices& TextSetup() {
    static TextSetupServices services;
    return services;
}

UiApplication::UiApplication() {
    for (const HotKeyRow& row : HotKeyTable()) {
        auto key = std::make_unique<UiHotKey>(AcceptedKey{row.scanCode, row.character, row.shiftState});
        key->SetCallback([handler = row.handler](const UiResultRecord&) {
            if (handler) handler();
        });
        hotKeys_.push_back(std::move(key));
    }
    for (const HotClickRow& row : HotClickTable()) {
        auto click = std::make_unique<UiHotClick>(row.area);
        click->SetCallback([this, row](const UiResultRecord&) {
            if (row.handler && currentAction_) row.handler(*currentAction_, row.area);
        });
        hotClicks_.push_back(std::move(click));
    }
}

Status UiApplication::Initialize() {
    if (Tables().pages.empty()) return Status::OutOfResources;
    BuildPages();
    currentPage_ = StartPage();
    CurrentPageIndex = currentPage_;
    return Status::Success;
}

void UiApplication::BuildPages() {
    pages_.clear();
    const PageIndex shown = currentPage_;
    for (const PageRecord& record : Tables().pages) {
        // Controls read the current page while they are made.
        currentPage_ = record.index;
        pages_.push_back(record.IsLive() || record.index == kRootPage ? std::make_unique<UiPage>(record) : nullptr);
    }
    currentPage_ = shown;
}

bool UiApplication::CurrentPageIsModal() const { return IsModalPage(currentPage_); }

void UiApplication::ReloadAndShowPage(uint16_t pageIndex) {
    // The page may be the one whose control is calling: it is rebuilt between two actions.
    pendingReload_ = pageIndex;
    redraw_ = true;
}

void UiApplication::EndEdit() {
    if (UiPage* page = Page(currentPage_)) {
        if (UiFrame* controls = page->FrameOfType(FrameType::Controls); controls && controls->Focused()) {
            UiControl* focused = controls->Focused();
            static_cast<void>(focused->SetFocus(false));
            static_cast<void>(focused->SetFocus(true));
        }
    }
}

void UiApplication::Destroy() {
    pages_.clear();
    exit_ = true;
    if (application == this) application = nullptr;
    SetCurrentUiApplication(nullptr);
}

void UiApplication::ShowPage(PageIndex index, RefreshLevel level) {
    if (!Page(index)) return;
    currentPage_ = index;
    CurrentPageIndex = index;
    redraw_ = true;
    refresh_ = level;
}

void UiApplication::ApplyPending() {
    if (rebuildAll_) {
        rebuildAll_ = false;
        BuildPages();
        if (!Page(currentPage_)) currentPage_ = StartPage();
    }
    if (pendingReload_) {
        const PageIndex index = *pendingReload_;
        pendingReload_.reset();
        if (const PageRecord* record = Tables().Page(index); record && index < pages_.size()) {
            const PageIndex shown = currentPage_;
            currentPage_ = index;
            pages_[index] = std::make_unique<UiPage>(*record);
            currentPage_ = shown;
            ShowPage(index, RefreshLevel::Reference);
        }
    }
}

void UiApplication::DrainFormsetChanges() {
    if (!PackageNotifiesPending() || CurrentPageHasModalControl()) return;
    if (DrainPackageNotifies()) {
        rebuildAll_ = true;
        redraw_ = true;
    }
}

void UiApplication::Draw() {
    DrainFormsetChanges();
    ApplyPending();
    UiPage* page = Page(currentPage_);
    if (!page) return;
    if (redraw_) {
        ScreenFillArea({0, 0, ScreenColumns(), ScreenRows()}, kPlainAttribute);
        redraw_ = false;
        refresh_ = RefreshLevel::None;
    }
    page->Draw();
    ScreenFlush();
}

Status UiApplication::HandleAction(UiAction& action) {
    currentAction_ = &action;
    const PageIndex before = currentPage_;
    const ScopeExit clear([this, before] {
        currentAction_ = nullptr;
        static_cast<void>(PageHistoryPush(before, currentPage_));
    });
    UiPage* page = Page(currentPage_);
    const bool modal = page && page->HasModalControl();
    if (!modal && action.Key()) {
        for (const auto& key : hotKeys_) {
            if (Succeeded(key->HandleAction(action))) return Status::Success;
        }
    }
    Status result = page ? page->HandleAction(action) : Status::Unsupported;
    if (Succeeded(result) || modal) return result;

    // The areas of the screen size in use, which are the first or the second half of the table.
    const size_t half = hotClicks_.size() / 2;
    const bool wide = ScreenColumns() == kMaxScreenColumns && ScreenRows() == kMaxScreenRows;
    const bool narrow = ScreenColumns() == kFallbackScreenColumns && ScreenRows() == kFallbackScreenRows;
    if (action.Mouse() && (wide || narrow)) {
        for (size_t i = wide ? 0 : half; i < (wide ? half : hotClicks_.size()); ++i) {
            if (Succeeded(result = hotClicks_[i]->HandleAction(action))) return result;
        }
    }
    if (const KeyRecord* key = action.Key(); key && IsStateReport(*key)) return Status::Success;
    return result;
}

UiApplication* CurrentTextSetup() { return application; }

Status RunTextSetup() {
    RETURN_IF_FAILED(InitTextStyle());
    auto owned = std::make_unique<UiApplication>();
    application = owned.get();
    SetCurrentUiApplication(application);
    const ScopeExit end([&owned] {
        if (application == owned.get()) owned->Destroy();
        PageHistoryClear();
    });
    RETURN_IF_FAILED(application->Initialize());
    // The POST knows the firmware's version; what it leaves to fill in gets the engine's own numbers.
    if (PostHost* post = Hosts().post) post->UpdateVersionStrings();
    UpdateVersionStrings();

    // The page is drawn anew after every action that something took, and after every key.
    UiAction& action = application->Action();
    for (bool changed = true; application && !application->Exit();) {
        if (changed) application->Draw();
        action.ClearAction();
        changed = action.GetAction() && (Succeeded(application->HandleAction(action)) || !action.Ticks());
    }
    return Status::Success;
}

PageIndex TextSetupCurrentPage() { return application ? application->CurrentPage() : CurrentPageIndex; }

UiPage* TextSetupPage(PageIndex index) { return application ? application->Page(index) : nullptr; }

void TextSetupShowPage(PageIndex index, RefreshLevel level) {
    if (application) application->ShowPage(index, level);
}

void TextSetupGoToPage(PageIndex index, uint16_t targetQuestion) {
    if (!application) return;
    application->ShowPage(index, RefreshLevel::Reference);
    UiPage* page = application->Page(index);
    if (!page || targetQuestion == 0) return;
    UiFrame* controls = page->FrameOfType(FrameType::Controls);
    const std::optional<size_t> position = FindQuestionOnPage(index, targetQuestion);
    if (controls && position) {
        for (size_t i = 0; i < controls->ControlCount(); ++i) {
            if (controls->ControlAt(i).Record().questionId == targetQuestion) controls->SetFocusAt(i);
        }
    }
}

void TextSetupMenuBarPage(PageIndex index) {
    if (!application) return;
    application->ShowPage(index, RefreshLevel::MenuBar);
    PageHistoryClear();
}

void TextSetupSetExit(bool exit) {
    if (application) application->SetExit(exit);
}

void TextSetupSaveAndExit(const MessageDescriptor* question) {
    const bool saved = SaveChanges(question);
    if (saved) Changes().changesSaved = true;
    TextSetupSetExit(saved);
}

Status GetPageRecord(PageIndex index, const PageRecord*& record) {
    if (Tables().pages.empty()) return Status::NotReady;
    record = Tables().Page(index);
    return record ? Status::Success : Status::InvalidParameter;
}

bool IsModalPage(PageIndex index) {
    const PageRecord* record = Tables().Page(index);
    return record && record->flags.modal;
}

UiControl* FindPageControl(ControlType type, efi::HiiHandle handle, uint16_t questionId) {
    UiPage* page = TextSetupPage(TextSetupCurrentPage());
    UiFrame* controls = page ? page->FrameOfType(FrameType::Controls) : nullptr;
    if (!controls) return nullptr;
    for (size_t i = 0; i < controls->ControlCount(); ++i) {
        const ControlRecord& record = controls->ControlAt(i).Record();
        if (record.type == type && record.handle == handle && record.questionId == questionId)
            return &controls->ControlAt(i);
    }
    return nullptr;
}

bool CurrentPageHasModalControl() {
    const UiPage* page = TextSetupPage(TextSetupCurrentPage());
    return page && page->HasModalControl();
}

}  // namespace ovani
