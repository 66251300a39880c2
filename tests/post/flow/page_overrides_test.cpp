// The board's tabs stand under the root and its hidden forms stay off the tab bar, whatever the forms' own links say.
#include "post/flow/page_overrides.h"

#include <gtest/gtest.h>

#include "include/main_formset.h"

namespace ovani {
namespace {

constexpr Guid kOtherFormset = MakeGuid("5E3C41AA-0B7D-4F1C-9C2E-7A4D21B6F0E3");
constexpr Guid kLinkedOnlyFormset = MakeGuid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47");

TEST(PageOverrides, PlaceTheTabsUnderTheRootAndKeepTheHiddenFormsOffTheTabs) {
    struct Case {
        uint16_t formsetInfo;
        uint16_t formId;
        bool movesToRoot;
        bool keptOffTabs;
    };
    const Case cases[] = {
        {0, form::kMain, true, false},  {0, form::kExit, true, false},  {0, form::kFavourites, true, false},
        {0, form::kRoot, false, true},  {0, 0x2723, false, true},       {0, 10030, false, false},
        {1, form::kMain, false, false}, {1, form::kRoot, false, false}, {2, 0, false, true},
        {2, form::kMain, false, false},
    };
    EngineTables tables;
    tables.formsetInfos = {{.guid = kMainFormsetGuid}, {.guid = kOtherFormset}, {.guid = kLinkedOnlyFormset}};
    tables.pages.emplace_back();  // the engine's root
    for (const Case& c : cases) {
        PageRecord& page = tables.pages.emplace_back();
        page.index = static_cast<PageIndex>(tables.pages.size() - 1);
        page.formsetInfo = c.formsetInfo;
        page.formId = c.formId;
        page.parent = 1;
        page.flags.runtimeTop = true;
    }
    ApplyPageTableOverridesTo(tables);
    EXPECT_EQ(tables.pages[0].parent, kRootPage);
    EXPECT_FALSE(tables.pages[0].flags.noTab);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PageRecord& page = tables.pages[i + 1];
        SCOPED_TRACE(testing::Message() << "form set " << cases[i].formsetInfo << ", form " << cases[i].formId);
        EXPECT_EQ(page.parent, cases[i].movesToRoot ? kRootPage : 1);
        EXPECT_EQ(page.flags.noTab, cases[i].keptOffTabs);
        EXPECT_EQ(page.flags.runtimeTop, !cases[i].keptOffTabs);
    }
}

}  // namespace
}  // namespace ovani
