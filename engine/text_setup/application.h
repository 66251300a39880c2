// The engine's own text-mode setup screen: one page object for each engine page, the hot keys and hot-click areas,
// and the loop that draws the current page and feeds it actions until the user leaves.
#pragma once

#include <memory>
#include <vector>

#include "engine/text_setup/page.h"
#include "engine/ui/action.h"
#include "engine/ui/application_host.h"
#include "engine/ui/hot_input.h"

namespace ovani {

struct MessageDescriptor;

/// What a page change asks the next drawing to redo.
enum class RefreshLevel : uint8_t { None = 0, MenuBar = 1, Reference = 2 };

class UiApplication final : public UiApplicationHost {
public:
    UiApplication();

    /// A page object for every engine page, and the hot keys and areas. OutOfResources without pages.
    Status Initialize();
    /// Hot keys first unless a control owns the input, then the page, then the hot-click areas.
    Status HandleAction(UiAction& action);
    /// The current page, anew when the redraw flag asks for it. Applies what is pending first.
    void Draw();

    UiAction& Action() { return action_; }
    UiPage* Page(PageIndex index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }
    void ShowPage(PageIndex index, RefreshLevel level);
    bool Exit() const { return exit_; }
    /// The action being handled, or null.
    const UiAction* CurrentAction() const { return currentAction_; }

    // UiApplicationHost
    uint16_t CurrentPage() const override { return currentPage_; }
    bool CurrentPageIsModal() const override;
    void ReloadAndShowPage(uint16_t pageIndex) override;
    void RequestRedraw() override { redraw_ = true; }
    void EndEdit() override;
    void SetExit(bool exit) override { exit_ = exit; }
    void Destroy() override;

private:
    void BuildPages();
    void ApplyPending();
    void DrainFormsetChanges();

    UiAction action_;
    std::vector<std::unique_ptr<UiPage>> pages_;
    std::vector<std::unique_ptr<UiHotKey>> hotKeys_;
    std::vector<std::unique_ptr<UiHotClick>> hotClicks_;
    PageIndex currentPage_ = kRootPage;
    std::optional<PageIndex> pendingReload_;
    bool rebuildAll_ = false;
    bool redraw_ = true;
    bool exit_ = false;
    RefreshLevel refresh_ = RefreshLevel::None;
    const UiAction* currentAction_ = nullptr;
};

/// Runs the text-mode setup on the engine's tables until the user leaves. The forms and values must be loaded.
Status RunTextSetup();

/// The application while `RunTextSetup` runs, else null.
UiApplication* CurrentTextSetup();

// What the controls, frames and pages do to the application. Each does nothing when there is none.
PageIndex TextSetupCurrentPage();
UiPage* TextSetupPage(PageIndex index);
void TextSetupShowPage(PageIndex index, RefreshLevel level);
/// Follows a REF; `targetQuestion`, when not 0, gets the focus on the page.
void TextSetupGoToPage(PageIndex index, uint16_t targetQuestion);
/// A tab of the menu bar, which starts the history afresh.
void TextSetupMenuBarPage(PageIndex index);
void TextSetupSetExit(bool exit);
/// Saves after the question, and leaves when that succeeded.
void TextSetupSaveAndExit(const MessageDescriptor* question);

}  // namespace ovani
