// The tree of the favourites page over forms whose references go round in a circle.
#include <gmock/gmock.h>

#include "include/main_formset.h"
#include "setupui/favourites/favourite_list.h"
#include "setupui/favourites/favourites_page.h"
#include "setupui/tree/page_switch.h"
#include "tests/setupui/forms_fixture.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;

using FavouritesTree = FormsTest;

// Each tree node's title, indented by its depth.
void ListTree(ItemNode& node, int depth, std::vector<std::u16string>& lines) {
    const bool isTreeNode = node.controlType == GuiControlType::TreeNode;
    if (isTreeNode) {
        const GuiValue title = node.Item().GetNodeText();
        lines.push_back(std::u16string(depth, u' ') + std::u16string(title.Text()));
    }
    for (const auto& child : node.Children()) ListTree(*child, depth + (isTreeNode ? 1 : 0), lines);
}

TEST_F(FavouritesTree, AReferenceBackToAPageOnTheWayDownHasNoSubTree) {
    BindFavouriteList(Features());
    BindFavouritesPage(Features());
    constexpr uint16_t kLoop = 10060;
    Open({Form(form::kMain, u"Main", {Link(u"To the loop", kLoop), ifr::Checkbox(Ask(u"Top switch", 0))}),
          Form(kLoop, u"Loop",
               {ifr::Checkbox(Ask(u"Deep switch", 1)), Link(u"Back to main", form::kMain),
                Link(u"Into itself", kLoop)})});
    Features().openFavourites();
    WaitForRest();
    ASSERT_TRUE(ShowsText(u"Setup Tree Map"));
    std::vector<std::u16string> tree;
    ListTree(*ShownPage(), 0, tree);
    EXPECT_THAT(tree, ElementsAre(u"To the loop", u" Deep switch", u" Back to main", u" Into itself", u"Top switch"));

    // Activating a question of the tree makes it a favourite once.
    ClickText(u"Top switch");
    firmware.Press(fake::kEnter);
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_EQ(FavouriteEntries().size(), 1u);
}

}  // namespace
}  // namespace ovani::test
