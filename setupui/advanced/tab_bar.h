// The frame's tab bar: one button for each top page.
#pragma once

#include "engine/forms/records.h"
#include "setupui/tree/item_node.h"

namespace ovani {

class TabItem final : public ItemDescriptor {
public:
    explicit TabItem(PageRecord& page) : rememberedPage(page.index), page_(page) {}

    PageRecord& TopPage() const { return page_; }

    GuiValue GetNodeText() override;
    bool IsFocusable() override { return true; }
    void OnFocus(bool gained) override;

    PageIndex rememberedPage;  // the deepest page visited under this tab

private:
    PageRecord& page_;
};

/// `onSelect` runs when the user moves to a tab, by key or pointer.
void StartTabBar(ItemNode& bar, void (*onSelect)(TabItem& tab));

/// Makes the tabs anew unless they are those of the engine's top pages already, and fits them to their titles.
void BuildAdvancedTabs();

// Null when there is no such tab.
TabItem* FindTab(PageIndex topPage);
TabItem* FirstTab();
TabItem* ActiveTab();

bool IsTab(const ItemNode& node);

// None of these counts as a selection by the user.
void SetActiveTab(TabItem& tab);
void MarkActiveTab();
void FocusActiveTab();

}  // namespace ovani
