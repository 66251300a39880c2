/*
 * Keeps a row of buttons in step with the engine's top pages and tells navigation when the user
 * moves to one. Selection follows the focus: a tab that gains it calls the function given to
 * StartTabBar, unless the focus was moved by the program. The active tab is tracked apart from the
 * focus, so it stays highlighted while the user works in the page.
 */
#include "setupui/advanced/tab_bar.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "gui/text/font_table.h"
#include "gui/view/view.h"
#include "include/font_files.h"
#include "platform/base/scope.h"
#include "setupui/questions/form_ids.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"

namespace ovani {
namespace {

using enum Attribute;

// The width is the least a tab gets while the bar has room for all; a crowded bar ignores it.
constexpr PageRow kTab{.control = GuiControlType::Button,
                       .box = {.width = 120, .height = 29},
                       .style = {nullptr,
                                 {{Font, kBoldFontFile},
                                  {FontSize, theme::kRowSize},
                                  {TextAlign, theme::kAlignCentre},
                                  {TextAlignY, theme::kAlignCentre},
                                  {TextColor, theme::kMutedText},
                                  {HoverTextColor, theme::kBrightText},
                                  {FocusedTextColor, theme::kBrightText},
                                  {HoverFocusedTextColor, theme::kBrightText},
                                  {SelectedTextColor, theme::kBrightText},
                                  {FocusedImage, art::kSelectedTab},
                                  {HoverFocusedImage, art::kSelectedTab}}}};

constexpr int kLeastPadding = 16;

WeakNode tabBar;
WeakNode activeTab;
void (*selectTab)(TabItem&) = nullptr;
// Set while FocusActiveTab moves the focus, so that OnFocus doesn't take it for a choice by the
// user.
bool movingFocus = false;

// The cast holds because BuildAdvancedTabs puts only TabItems in the bar.
TabItem* AsTab(ItemNode* node) { return node ? static_cast<TabItem*>(&node->Item()) : nullptr; }

// Tabs that are too many for the bar at their full width share its spare room; only then does the bar scroll.
void FitTabsToBar() {
    if (!tabBar->View() || tabBar->Children().empty()) return;
    const kit2d::Font font = GetFontTable().GetFont(kBoldFontFile, ScaleY(theme::kRowSize));
    const auto titleWidth = [&](const auto& tab) { return font.MeasureText(tab->Item().GetNodeText().Text()); };
    const auto count = static_cast<int>(tabBar->Children().size());
    int spare = tabBar->View()->GetWidth();
    for (const auto& tab : tabBar->Children()) spare -= titleWidth(tab);

    const bool crowded = count * ScaleX(kTab.box.width) > tabBar->View()->GetWidth();
    // At a scale of 1, ten tabs in a bar of 800 are crowded, as 10 * 120 is 1200. Titles of 600 in
    // all leave 200, so each gets a padding of 20 and the bar is just filled. Titles of 720 would
    // leave 8 each; the padding stays at 16, the tabs need 880 and the bar scrolls.
    const int padding = std::max(ScaleX(kLeastPadding), crowded ? spare / count : 0);
    for (const auto& tab : tabBar->Children()) {
        tab->View()->SetWidth(std::max(titleWidth(tab) + padding, crowded ? 0 : ScaleX(kTab.box.width)));
        tab->Raise(UpdateLevel::Text);
    }
    SyncNodeWidgets(*tabBar);
}

}  // namespace

GuiValue TabItem::GetNodeText() { return GetString(page_.handle, page_.title); }

void TabItem::OnFocus(bool gained) {
    // Without the flag, showing a page that can't take the focus would select its tab, which shows
    // the page again.
    if (gained && !movingFocus && !IsSwitchingPage()) selectTab(*this);
}

void StartTabBar(ItemNode& bar, void (*onSelect)(TabItem& tab)) {
    tabBar = bar;
    selectTab = onSelect;
    BuildAdvancedTabs();
}

void BuildAdvancedTabs() {
    std::vector<PageRecord*> pages;
    for (PageRecord& page : Tables().pages) {
        if (IsTabPage(page)) pages.push_back(&page);
    }
    const auto& tabs = tabBar->Children();
    const auto isTabOf = [](const auto& tab, const PageRecord* page) { return &AsTab(tab.get())->TopPage() == page; };
    // Records are compared by address and in order. An unchanged list keeps its nodes, and with
    // them the focus and each tab's remembered page; new tabs start at their top pages.
    if (!std::equal(tabs.begin(), tabs.end(), pages.begin(), pages.end(), isTabOf)) {
        // Taken before the tabs are freed, since the active one goes with them. If its page is no
        // longer a top page, no tab is active afterwards.
        const PageRecord* active = ActiveTab() ? &ActiveTab()->TopPage() : nullptr;
        FreeChildNodes(*tabBar);
        for (PageRecord* page : pages) {
            ItemNode& tab = AppendRow(*tabBar, kTab, std::make_unique<TabItem>(*page));
            if (page == active) activeTab = tab;
        }
    }
    // Done even when the tabs were kept, because a title may have changed and with it the width.
    RefreshAndSync(*tabBar);
    FitTabsToBar();
}

TabItem* FindTab(PageIndex topPage) {
    if (!tabBar) return nullptr;
    for (const auto& tab : tabBar->Children()) {
        if (AsTab(tab.get())->TopPage().index == topPage) return AsTab(tab.get());
    }
    return nullptr;
}

TabItem* FirstTab() {
    return tabBar && !tabBar->Children().empty() ? AsTab(tabBar->Children().front().get()) : nullptr;
}

TabItem* ActiveTab() { return AsTab(activeTab); }

// Tabs are the direct children of the bar.
bool IsTab(const ItemNode& node) { return tabBar && node.Parent() == tabBar; }

void SetActiveTab(TabItem& tab) {
    activeTab = tab.Node();
    MarkActiveTab();
}

void MarkActiveTab() {
    // A tab has no view until its widgets are made, so there may be nothing to highlight yet.
    if (!activeTab || !activeTab->View()) return;
    // The bar's linked view is both the tab that is highlighted and the one from which the arrow keys go on.
    tabBar->View()->SetLinkedView(activeTab->View());
    tabBar->View()->UpdateHighlight();
}

void FocusActiveTab() {
    const ScopedValue moving(movingFocus, true);
    if (activeTab && activeTab != FocusedNode()) FocusNode(*activeTab);
}

}  // namespace ovani
