// The page containers, and the tab bar and groups inside them.
#include "gui/containers/animated_page_container.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/horizontal_list.h"
#include "gui/containers/setup_page_container.h"
#include "gui/controls/button.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;

// Checks how pages, tab bars and groups pass the focus among nested containers, and how pages
// slide, fade and tick. The tests name each button by one letter, press keys, and compare the
// letters that had the focus with an expected string. What the containers tell their owners is
// read from a shared log that is emptied as it is read. The letters are shared across all
// containers of a test, so each may be used once.
class Pages : public GuiTest {
protected:
    template <typename Page = CPageContainer>
    Page* AddPage(CView* parent, Attributes more = {}) {
        AttributeList attributes = {{Attribute::Width, 600}, {Attribute::Height, 300}};
        attributes.insert(attributes.end(), more.begin(), more.end());
        return Add<Page>(parent, attributes);
    }

    // One button for each letter, side by side.
    void AddButtons(CControl* container, std::u16string_view names) {
        for (const char16_t name : names) {
            // X comes from the number of buttons made so far in the whole test, not in this
            // container. The outer and inner buttons of nested pages thus get growing positions
            // too, such as 0 for the first and 300 for the sixth.
            auto* button =
                Add<CButton>(container->GetContentContainer(), {{Attribute::X, static_cast<int>(buttons.size()) * 60},
                                                                {Attribute::Width, 50},
                                                                {Attribute::Height, 30}});
            SetText(button, {&name, 1});
            buttons[name] = button;
        }
    }

    // The name of the focused button after each key.
    std::u16string Walk(char16_t from, std::initializer_list<fake::Key> keys) {
        Focus(buttons.at(from));
        std::u16string path;
        for (const fake::Key key : keys) {
            firmware.Press(key);
            for (const auto& [name, button] : buttons) path.append(button->IsFocused() ? 1 : 0, name);
        }
        return path;
    }

    // Reading empties the log for every control, so notifications of the others are gone after the
    // call. Ask for one control at a time, and only about what has happened since the last call.
    std::vector<Notification> NotificationsOf(CControl* control) {
        std::erase_if(notifications, [control](const Notification& each) { return each.item != ItemOf(control); });
        return std::exchange(notifications, {});
    }

    std::map<char16_t, CButton*> buttons;
};

TEST_F(Pages, TheNavigationModeDecidesWhatLeavesAnInnerPage) {
    auto* outer = AddPage(Desktop());
    AddButtons(outer, u"<");
    auto* inner = AddPage(outer->GetView());
    AddButtons(inner, u"abxc");
    AddButtons(outer, u">");
    // Stands between b and c so that walking has something to skip; x must not turn up in a
    // result.
    buttons[u'x']->SetState(ControlState::Disabled);

    // Left, up and down from the first button; right and Tab from the last.
    const std::pair<NavigationMode, std::u16string> cases[] = {
        {NavigationMode::Wrap, u"ccbaa"},       {NavigationMode::Open, u"<<b>c"},
        {NavigationMode::Row, u"<aa>a"},        {NavigationMode::WrapPassDown, u"ca>ac"},
        {NavigationMode::WrapPassUp, u"c<aac"}, {NavigationMode::WrapPassVertical, u"c<>ac"},
        {NavigationMode::Closed, u"aaacc"},
    };
    for (const auto& [mode, expected] : cases) {
        inner->ApplyAttributes({{Attribute::NavigationMode, mode}});
        std::u16string reached;
        // Each key starts afresh from its own button, so the five letters do not depend on each
        // other. For Open, "<<b>c" reads: Left and Up leave to the button before, Down goes on to
        // b, Right leaves to the button after, and Tab stays on c.
        for (const fake::Key key : {fake::kLeft, fake::kUp, fake::kDown}) reached += Walk(u'a', {key});
        for (const fake::Key key : {fake::kRight, fake::kTab}) reached += Walk(u'c', {key});
        EXPECT_EQ(reached, expected) << static_cast<int>(mode);
    }
    // The last walk of the loop ended on c. Coming back into the inner page therefore lands on c
    // and not on its first button.
    EXPECT_EQ(Walk(u'>', {fake::kDown, fake::kDown}), u"<c") << "wraps on the desktop, and remembers the inner focus";
}

TEST_F(Pages, UnusedKeysWalkTheChainOrGoToTheOwner) {
    auto* page = AddPage(Desktop());
    AddButtons(AddPage(page->GetView()), u"abc");
    Focus(buttons[u'a']);
    // The action is given to the outer page, which has no buttons of its own, and must still reach
    // the last one of the inner page.
    EXPECT_TRUE(page->OnAction(EngineAction::End));
    EXPECT_TRUE(buttons[u'c']->IsFocused());
    EXPECT_TRUE(page->OnAction(EngineAction::Tab));
    EXPECT_TRUE(buttons[u'a']->IsFocused());

    firmware.Press(fake::kEsc);
    EXPECT_THAT(NotificationsOf(page), ElementsAre(testing::Field(&Notification::action, EngineAction::Escape)));
    // From here on the first owner told marks the key as used, so it must not travel on to the
    // outer page.
    onNotify = [](ItemDescriptor*, ControlNotification& notification) { notification.handled = true; };
    firmware.Press(fake::kEsc);
    EXPECT_THAT(NotificationsOf(page), testing::IsEmpty()) << "the inner page's owner used it";
}

TEST_F(Pages, AnAnimatedPageCyclesAndTicksOnceAPeriod) {
    auto* page = AddPage<CAnimatedPageContainer>(Desktop(), {{Attribute::RefreshTicks, 10}});
    // Setting the same period again must not start a second timer beside the first. Three periods
    // fit into the 3050, so a doubled timer would show as extra ticks.
    page->ApplyAttributes({{Attribute::RefreshTicks, 10}});
    firmware.RunFor(3050);
    EXPECT_THAT(TakeEvents(), ElementsAre(ControlEvent::Tick, ControlEvent::Tick, ControlEvent::Tick));

    AddButtons(page, u"abc");
    EXPECT_EQ(Walk(u'a', {fake::kLeft, fake::kUp, fake::kTab, fake::kRight, fake::kDown}), u"cbcab");
}

TEST_F(Pages, SlidesInFromTheRightAndFadesOut) {
    auto* page = AddPage(Desktop(), {{Attribute::X, 40}});
    CView* view = page->GetView();
    page->StartPageSlide();
    // The start is one page width to the right of its place: 40 + 600.
    EXPECT_EQ(view->GetX(), 640);
    firmware.RunFor(200);
    EXPECT_NEAR(view->GetX(), 640 - 600 / 8, 15);
    EXPECT_FALSE(TransitionIdle());

    // Begun while the slide is still running, so the fade also has to bring the page to its final
    // X of 40.
    page->StartFadeOut();
    firmware.RunFor(300);
    EXPECT_EQ(view->GetX(), 40);
    EXPECT_LT(view->GetAlpha(), 200);
    firmware.RunFor(150);
    EXPECT_FALSE(view->GetVisible());
    // The alpha is put back once the page is hidden, so that it is not transparent when shown
    // again.
    EXPECT_EQ(view->GetAlpha(), 255);
    EXPECT_TRUE(TransitionIdle());

    page->StartPageSlide();
    // The view goes away in the middle of its slide; the transition must end rather than stay
    // busy.
    view->Remove();
    firmware.RunFor(100);
    EXPECT_TRUE(TransitionIdle());
}

TEST_F(Pages, ATabBarScrollsWrapsAndActivates) {
    // Two buttons and a gap take 105 of the 130, so the third is cut and reaching e means
    // scrolling.
    auto* bar = Add<CHorizontalListContainer>(
        Desktop(), {{Attribute::Width, 130}, {Attribute::Height, 30}, {Attribute::ListGap, 5}});
    AddButtons(bar, u"abcde");
    EXPECT_TRUE(bar->OnAction(EngineAction::Right)) << "before any child has had the focus";
    EXPECT_TRUE(buttons[u'a']->IsFocused());

    for (const auto& [key, name] : {std::pair{fake::kLeft, u"e"}, {fake::kRight, u"a"}, {fake::kRight, u"b"}}) {
        firmware.Press(key);
        firmware.RunFor(150);
        EXPECT_EQ(FocusedText(), name);
    }

    bar->ApplyAttributes({{Attribute::ActivateFocusedChild, true}, {Attribute::StopAtEnds, true}});
    TakeEvents();
    EXPECT_EQ(Walk(u'd', {fake::kRight, fake::kRight}), u"ee");
    // The first Right moves to e and activates it. The second finds the end, moves nothing and
    // must not activate e again.
    EXPECT_THAT(TakeEvents(), testing::Contains(ControlEvent::Activate).Times(1));
}

TEST_F(Pages, TheSetupFrameGivesLeftAndRightToItsTabBarAndReportsTheFocusedItem) {
    auto* frame = AddPage<COvaniSetupPageContainer>(Desktop());
    AddButtons(Add<CHorizontalListContainer>(
                   frame->GetView(), {{Attribute::Width, 300}, {Attribute::Height, 30}, {Attribute::StopAtEnds, true}}),
               u"12");
    AddButtons(AddPage(frame->GetView()), u"ab");
    EXPECT_EQ(Walk(u'1', {fake::kLeft}), u"1");
    EXPECT_THAT(NotificationsOf(frame), testing::IsEmpty());

    // The focus is in the page, yet Right moves the bar on from tab 1, which it remembers, to 2.
    // The frame reports b, the item that had the focus when the key came.
    EXPECT_EQ(Walk(u'b', {fake::kRight}), u"2");
    EXPECT_THAT(NotificationsOf(frame), ElementsAre(testing::Field(&Notification::focusedItem, ItemOf(buttons[u'b']))));
}

TEST_F(Pages, AGroupGrowsWithItsRowsAndCyclesByItsMode) {
    auto* page = AddPage(Desktop());
    auto* group = Add<CFlowContainer>(
        page->GetView(), {{Attribute::Width, 120}, {Attribute::AutoHeight, true}, {Attribute::LayoutTopMargin, 4}});
    AddButtons(group, u"abc");
    AddButtons(page, u">");
    Settle();
    // Two buttons of 50 fit in a line of 120, so three need two lines: 60 for the lines and 8 for
    // the margins.
    EXPECT_EQ(group->GetView()->GetHeight(), 68);

    EXPECT_EQ(Walk(u'a', {fake::kRight}), u">");
    group->ApplyAttributes({{Attribute::FlowMode, FlowMode::TopLeftCycling}});
    // Left now wraps from a to c, Tab wraps back to a and Right goes on to b, where the mode
    // before left the group. Down still leaves it.
    EXPECT_EQ(Walk(u'a', {fake::kLeft, fake::kTab, fake::kRight, fake::kDown}), u"cab>");
}

TEST_F(Pages, AGroupLightsUpForTheFocusAndThePointer) {
    constexpr Color kFocused = 0xFF0000FF;
    constexpr Color kHovered = 0xFF00FF00;
    auto* group = Add<CFlowContainer>(Desktop(), {{Attribute::Width, 300},
                                                  {Attribute::Height, 30},
                                                  {Attribute::FocusedBackgroundColor, kFocused},
                                                  {Attribute::HoverBackgroundColor, kHovered}});
    AddButtons(group, u"a");
    Hover(buttons[u'a']->GetView());
    // The point lies to the right of the button, on the group's own background, which starts at
    // the fourth pixel line; the one above stays black.
    EXPECT_EQ(PixelAt(200, 3), kHovered);
    EXPECT_EQ(PixelAt(200, 2), kit2d::kBlack);

    Focus(buttons[u'a']);
    // The pointer is taken away first, so that the focus colour is seen without the hover.
    firmware.MoveMouse(500, 500);
    EXPECT_EQ(PixelAt(200, 3), kFocused);
    GetFocusChain().Clear();
    EXPECT_EQ(PixelAt(200, 3), kit2d::kBlack);
    // Hovering adds nothing to the log; the group hears just of the focus coming and going.
    EXPECT_THAT(NotificationsOf(group), ElementsAre(testing::Field(&Notification::event, ControlEvent::FocusGained),
                                                    testing::Field(&Notification::event, ControlEvent::FocusLost)));
}

}  // namespace
}  // namespace ovani::test
