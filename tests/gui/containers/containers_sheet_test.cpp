// The containers of the setup pages in their looks, compared with a stored picture.
#include "gui/containers/flow_container.h"
#include "gui/containers/horizontal_list.h"
#include "gui/containers/tree_node.h"
#include "gui/containers/vertical_list.h"
#include "gui/controls/button.h"
#include "platform/base/format.h"
#include "tests/gui/sheet.h"

namespace ovani::test {
namespace {

using enum Attribute;

// Builds vertical lists, collapsible sections, a tab bar and a group on one desktop, puts them
// into their expanded, focused and hovered looks, and compares the whole screen with a stored
// picture. Two helpers create the sections and rows, so that these look alike wherever they stand.
// The test then works in a fixed order: build, settle, change state, settle again, place the
// pointer, and take the picture last. Focus and pointer are shared by the whole screen, so a later
// step that moved either would change the look of the list built first.
class ContainerSheet : public SheetTest {
protected:
    CTreeNodeContainer* AddNode(CControl* parent, std::u16string_view title) {
        auto* node = Add<CTreeNodeContainer>(parent->GetContentContainer(), {{Width, 400},
                                                                             {AutoHeight, true},
                                                                             {Focusable, true},
                                                                             {Collapsible, true},
                                                                             {FontSize, 16},
                                                                             {ExpandedIcon, kSheetActiveArrow},
                                                                             {CollapsedIcon, kSheetArrow},
                                                                             {HeaderHoverIcon, kSheetArrow},
                                                                             {HeaderHotIcon, kSheetActiveArrow}});
        SetText(node, title);
        return node;
    }

    void AddRow(CControl* parent, std::u16string_view text) {
        SetText(Add<CButton>(parent->GetContentContainer(), {{Width, 300},
                                                             {Height, 28},
                                                             {FontSize, 14},
                                                             {TextColor, kit2d::kWhite},
                                                             {FocusedTextColor, kSheetAccent},
                                                             {TextX, 8},
                                                             {TextAlignY, Alignment::Center}}),
                text);
    }
};

TEST_F(ContainerSheet, LooksAsStored) {
    // A list taller than its place, so that its thumb shows, with sections in every look.
    Caption(10, 10, u"Vertical list of sections: expanded, focused, hovered; a disabled one is left out");
    // Tall enough to overflow by its plain rows alone: 12 rows of 28 make 336 even without the
    // gaps, against a height of 300.
    auto* list = Add<CVerticalListContainer>(
        Desktop(), {{X, 10}, {Y, 32}, {Width, 460}, {Height, 300}, {ListGap, 4}, {BackgroundColor, 0xFF17222E}});
    CTreeNodeContainer* open = AddNode(list, u"Processor Configuration");
    AddRow(open, u"Core Performance Boost");
    CTreeNodeContainer* nested = AddNode(open, u"Power Management");
    AddRow(nested, u"Global C-state Control");
    AddRow(open, u"SVM Mode");
    CTreeNodeContainer* focused = AddNode(list, u"Memory Configuration");
    AddRow(focused, u"Memory Frequency");
    CTreeNodeContainer* hovered = AddNode(list, u"Storage Configuration");
    CTreeNodeContainer* disabled = AddNode(list, u"Locked Section");
    // It stays in the tree but must take no place in the picture, so a disabled section that began
    // to show would shift the rows below it.
    disabled->SetState(ControlState::Disabled);
    for (int i = 0; i < 12; ++i) AddRow(list, Format(u"Row %d", i));
    Settle();
    // The inner section lies inside this one, so both have to be expanded before the nested row
    // can show.
    open->SetExpanded(true);
    nested->SetExpanded(true);
    // Focused but left collapsed, which lets the next check prove that focus alone does not reveal
    // a section's rows.
    Focus(focused);
    // A section that is collapsed shows none of its rows.
    EXPECT_FALSE(FindText(u"Memory Frequency"));
    // Expanding the first section pushes the later ones down, so the layout has to come to rest
    // before the header's position is read for the pointer.
    Settle();
    const CView* header = hovered->GetView();
    // The point lies 10 from the right end and 12 below the top, which is on the header. The
    // pointer is not moved again, so the hover lasts until the picture is taken.
    firmware.MoveMouse(header->GetAbsX() + header->GetWidth() - 10, header->GetAbsY() + 12);

    Caption(500, 10, u"Tab bar");
    // All five tabs fit without scrolling: 5 * 92 plus 4 gaps of 6 is 484, within the width of
    // 500.
    auto* bar = Add<CHorizontalListContainer>(Desktop(), {{X, 500}, {Y, 32}, {Width, 500}, {Height, 34}, {ListGap, 6}});
    for (const char16_t* tab : {u"Main", u"Advanced", u"Boot", u"Security", u"Exit"}) {
        SetText(Add<CButton>(bar->GetContentContainer(), {{Width, 92},
                                                          {Height, 32},
                                                          {FontSize, 14},
                                                          {TextColor, kit2d::kWhite},
                                                          {FocusedTextColor, kSheetAccent},
                                                          {Border, true},
                                                          {TextAlign, Alignment::Center},
                                                          {TextAlignY, Alignment::Center}}),
                tab);
    }

    Caption(500, 90, u"Group");
    // Neither the focus nor the pointer comes here, so the group is pictured without its two
    // highlight colours.
    auto* group = Add<CFlowContainer>(Desktop(), {{X, 500},
                                                  {Y, 112},
                                                  {Width, 320},
                                                  {AutoHeight, true},
                                                  {LayoutTopMargin, 4},
                                                  {LayoutLeftMargin, 4},
                                                  {HoverBackgroundColor, 0xFF204060},
                                                  {FocusedBackgroundColor, 0xFF0D4653}});
    AddRow(group, u"Fan Control Mode");
    AddRow(group, u"Fan Speed Low Limit");
    Settle();

    // One picture covers all three parts, so a change in the look of one of them fails the test as
    // a whole.
    EXPECT_TRUE(MatchesPicture(Picture(), "tests/gui/pictures/containers.png"));
}

}  // namespace
}  // namespace ovani::test
