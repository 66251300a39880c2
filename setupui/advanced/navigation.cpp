/*
 * Builds a node for an engine page the first time it is shown, keeps it under the page area, and
 * has one page on display at a time. A request to show a page first settles which tab it belongs
 * to, then swaps the displayed node, fills its rows and places the focus. Moving to a tab skips
 * the first step and returns to the page that tab remembers. All of this shares the `navigation`
 * record, and StartNavigation has to fill it before a page can be displayed.
 */
#include "setupui/advanced/navigation.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/ui/messages.h"
#include "gui/containers/page_container.h"
#include "gui/core/focus_chain.h"
#include "platform/base/debug.h"
#include "setupui/advanced/engine_page.h"
#include "setupui/advanced/frame.h"
#include "setupui/advanced/tab_bar.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"

namespace ovani {
namespace {

// The nodes belong to the item tree and are held weakly here, so a page that is freed leaves an
// empty reference. That is why `page` is tested before each use.
struct Navigation {
    WeakNode pageArea;
    WeakNode page;
    WeakNode previousPage;
    std::vector<std::optional<RowKey>> lastRows;  // by page index
    // The pages entered from the My Favorites tab, which are not that tab's own children.
    std::vector<PageIndex> favouritesTrail;
};

Navigation navigation;

// Each child of the page area is taken for an EnginePage, so nothing else may be added there.
ItemNode* FindAdvancedPageNode(PageIndex index) {
    if (!navigation.pageArea) return nullptr;
    for (const auto& node : navigation.pageArea->Children()) {
        if (EnginePage::Of(*node).Record().index == index) return node.get();
    }
    return nullptr;
}

// Grows the list on demand: index 7 on an empty list makes eight entries, the new ones without a
// row. Growing can move the storage, so don't hold the reference across another call.
std::optional<RowKey>& LastRowOf(const PageRecord& page) {
    if (navigation.lastRows.size() <= page.index) navigation.lastRows.resize(page.index + 1);
    return navigation.lastRows[page.index];
}

// Goes by the active tab and not by the page on display, so a page entered from the favourites
// still counts.
bool IsInFavourites() { return ActiveTab() && IsSetupForm(ActiveTab()->TopPage(), form::kFavourites); }

// Tries the remembered row, then the page itself, then the active tab. A row that has gone or
// refuses the focus therefore doesn't leave the keyboard without a target.
void FocusPage() {
    if (!IsAdvancedFrameShown()) return;
    if (navigation.page) {
        const EnginePage& page = EnginePage::Of(*navigation.page);
        const std::optional<RowKey> lastRow = LastRowOf(page.Record());
        ItemNode* row = lastRow ? page.FindRow(*lastRow) : nullptr;
        if ((row && FocusNode(*row)) || FocusNode(*navigation.page)) return;
    }
    FocusActiveTab();
}

CPageContainer* PageWidget(const ItemNode* node) { return node ? node->WidgetAs<CPageContainer>() : nullptr; }

void StopPageSlides() {
    for (CPageContainer* page : {PageWidget(navigation.previousPage), PageWidget(navigation.page)}) {
        if (page) page->StopPageSlide();
    }
}

// Relies on Display having just set both page references, so it has to run after it. Choosing the
// tab of the page already on display makes both the same node, and nothing moves.
void SlideInAdvancedPage() {
    CPageContainer* outgoing = PageWidget(navigation.previousPage);
    CPageContainer* incoming = PageWidget(navigation.page);
    if (!outgoing || !incoming || outgoing == incoming || !IsPageAnimationOn()) return;
    outgoing->StartFadeOut();
    incoming->StartPageSlide();
}

void Display(PageRecord& record) {
    StopPageSlides();
    ItemNode* found = FindAdvancedPageNode(record.index);
    ItemNode& node = found ? *found : EnginePage::Build(*navigation.pageArea, record).Node();
    // An edit box commits when it loses the focus, which it has to do while its page is still on display.
    if (IsAdvancedFrameShown()) GetFocusChain().Unfocus(GetFocusChain().GetFocusedView());

    // If the page is already on display, the previous and the new node are one. It is put to sleep
    // and hidden first and woken below; the other order would leave it dormant.
    navigation.previousPage = std::exchange(navigation.page, node);
    if (ItemNode* previous = navigation.previousPage) {
        previous->dormant = true;
        if (previous->View()) previous->View()->SetVisible(false);
    }
    CurrentPageIndex = record.index;
    DebugPrint("Setup page %u: %s\n", record.formId, GetString(record.handle, record.title));
    node.dormant = false;
    node.Raise(UpdateLevel::State);
    // The rows must be up to date before FocusPage looks for the remembered one.
    EnginePage::Of(node).UpdateRows();
    RefreshAndSync(node);
    if (node.View()) node.View()->BringToFront();
    FocusPage();
}

// Cuts the trail back to before the page and then appends it, so a return doesn't add it twice:
// with 4, 9, 12, going to 9 leaves 4, 9. A page not yet in the trail removes nothing.
void ExtendFavouritesTrail(const PageRecord& page) {
    auto& trail = navigation.favouritesTrail;
    trail.erase(std::find(trail.begin(), trail.end(), page.index), trail.end());
    if (IsSetupForm(page, form::kFavourites)) return trail.clear();
    trail.push_back(page.index);
}

void RememberTabPage(PageRecord& page) {
    TabItem* tab = FindTab(PageAncestry(page).front()->index);
    // While the favourites are active, a deeper page stays under that tab and only a top page
    // switches to its own. The test is repeated below because this line may have changed the
    // active tab.
    if (tab && (!IsInFavourites() || IsTopPage(page))) SetActiveTab(*tab);
    if (IsInFavourites()) ExtendFavouritesTrail(page);
    if (ActiveTab()) ActiveTab()->rememberedPage = page.index;
}

// The remembered page may have gone or become hidden since, in which case the tab's top page is
// shown. The favourites trail is left alone, so going back still works after a return to that tab.
void SelectTab(TabItem& tab) {
    SetActiveTab(tab);
    PageRecord* remembered = Tables().Page(tab.rememberedPage);
    Display(remembered && IsShowablePage(*remembered) ? *remembered : tab.TopPage());
}

void OnAdvancedTab(TabItem& tab) {
    SelectTab(tab);
    SlideInAdvancedPage();
}

// The pages that lead to `page`, as the user came.
std::vector<PageRecord*> PathTo(PageRecord& page) {
    // The trail counts only if it ends in the page asked for. A trail of 4, 9 gives favourites, 4,
    // 9 for page 9, but page 4 gets its ordinary ancestry.
    const auto& trail = navigation.favouritesTrail;
    if (!IsInFavourites() || trail.empty() || trail.back() != page.index) return PageAncestry(page);
    std::vector<PageRecord*> path{&ActiveTab()->TopPage()};
    for (const PageIndex index : trail) path.push_back(Tables().Page(index));
    return path;
}

}  // namespace

void StartNavigation(ItemNode& tabBar, ItemNode& pageArea) {
    navigation = {};
    navigation.pageArea = pageArea;
    StartTabBar(tabBar, OnAdvancedTab);
}

ItemNode* AdvancedPage() { return navigation.page; }

void ShowAdvancedPage(PageIndex index) {
    PageRecord* page = Tables().Page(index);
    if (!navigation.pageArea || !page || !IsShowablePage(*page)) return;
    // The tab is settled first because Display may fall back on focusing the active tab.
    RememberTabPage(*page);
    Display(*page);
}

void SelectTabForForm(uint16_t formId) {
    const PageRecord* page = FindSetupPageByFormId(formId);
    TabItem* tab = page ? FindTab(page->index) : nullptr;
    // Another driver's forms have no such tab, and start on their first.
    if (!tab && !navigation.page) tab = FirstTab();
    if (tab) SelectTab(*tab);
}

// The order matters. The frame must be in front for the focus to move, the question's own tab must
// be active so that the page isn't taken for one entered from the favourites, and the row must be
// recorded before Display looks it up.
void JumpToQuestion(const ControlRecord& question) {
    PageRecord* page = Tables().Page(question.page);
    if (!page) return;
    ShowAdvancedFrame();
    if (TabItem* tab = FindTab(PageAncestry(*page).front()->index)) SetActiveTab(*tab);
    LastRowOf(*page) = RowKey::Of(question);
    ShowAdvancedPage(page->index);
}

// The path ends in the current page, so the search starts one before it. From C in A, B, C with B
// hidden, it goes to A.
bool ShowParentPage() {
    if (!navigation.page) return false;
    const std::vector<PageRecord*> path = PathTo(EnginePage::Of(*navigation.page).Record());
    // A page that is kept hidden is passed over.
    const auto parent = std::find_if(path.rbegin() + 1, path.rend(), [](auto* page) { return IsShowablePage(*page); });
    if (parent == path.rend()) return false;
    ShowAdvancedPage((*parent)->index);
    return true;
}

Status LeaveCurrentForm() {
    // The second test does the move itself. The question is asked only when a page is on display
    // and has no parent to go to.
    if (!navigation.page || ShowParentPage()) return Status::Unsupported;
    Features().confirm(msg::kExitWithoutSaving, ConfirmAction::DiscardAndStay);
    return Status::Success;
}

std::u16string GetPagePath(PageIndex index) {
    PageRecord* last = Tables().Page(index);
    if (!last || index == kRootPage) return {};
    std::u16string path;
    for (const PageRecord* page : PathTo(*last)) {
        if (!path.empty()) path += u'\\';
        path += GetString(page->handle, page->title);
    }
    return path;
}

bool UpdateExpandedRows() {
    if (!navigation.pageArea) return false;
    BuildAdvancedTabs();
    if (navigation.page) EnginePage::Of(*navigation.page).UpdateRows();
    return true;
}

void RebuildExpandedRows() {
    if (!UpdateExpandedRows()) return;
    if (navigation.page) RefreshAndSync(*navigation.page);
    KeepFocusOnPage();
}

// Only gaining the focus records a row. The loss that Display causes clears the help line but
// keeps the row to return to.
void ShowRowHelp(const QuestionItem& row, bool hasFocus) {
    if (!navigation.page || !row.Node().IsWithin(*navigation.page)) return;
    if (!hasFocus) return SetHelpLine(u"");
    LastRowOf(EnginePage::Of(*navigation.page).Record()) = row.Key();
    SetHelpLine(row.Subject().Help());
    DebugPrint("Setup row: %s\n", row.Subject().Prompt());
}

// The focus on a tab counts as unusable here, so it moves on into the page. The tab is marked
// again first, since the tabs may have been rebuilt.
void KeepFocusOnPage() {
    MarkActiveTab();
    const ItemNode* focused = FocusedNode();
    const bool usable = focused && focused->Widget()->IsEnabled() && !IsTab(*focused);
    if (!usable) FocusPage();
}

void ForgetAdvancedPage(const PageRecord& page) { FreeItemTree(FindAdvancedPageNode(page.index)); }

void RebindPageItems() {
    RebuildExpandedRows();
    // The page survived, and its rows are already up to date. Otherwise the active tab, or the
    // first if there is none, chooses a page anew.
    if (navigation.page) return;
    SetHelpLine(u"");  // it told of a row that has gone with its page
    if (TabItem* tab = ActiveTab() ? ActiveTab() : FirstTab()) SelectTab(*tab);
}

}  // namespace ovani
