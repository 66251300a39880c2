/*
 * Exercises a list of options and the drop-down that opens such a list, using keys, the wheel and
 * clicks. An option's value is its index, and a choice reaches the owner as an Activate
 * notification carrying that index. The marked row is found on the rendered screen by its
 * background colour, so scrolling and stacking are tested along with the selection. Opening a
 * drop-down holds back the page's refresh and raises its row above the others, and the tests check
 * that each way of closing it undoes this.
 */
#include "gui/controls/option_list.h"

#include "gui/containers/flow_container.h"
#include "gui/containers/vertical_list.h"
#include "gui/controls/drop_down.h"
#include "gui/controls/option_row.h"
#include "gui/text/text_box.h"
#include "platform/base/format.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using enum Attribute;
using testing::ElementsAre;
using testing::IsEmpty;

// Given only to the focused row's background, so a pixel of this colour means the mark.
constexpr Color kMark = 0xFF0000FF;
constexpr Color kRed = 0xFFFF0000;
constexpr auto kRedMarkup = u"[:C 03 FFFF0000 FF00FF00 Hot stuff";

// The number in each text equals its index, which lets the expected texts stand for values.
OneOfOptions Numbered(int count) {
    OneOfOptions options;
    for (int i = 0; i < count; ++i) options.texts.push_back(Format(u"Option %d", i));
    return options;
}

class OptionsTest : public GuiTest {
protected:
    template <typename Control>
    Control* AddOneOf(CView* parent, OneOfOptions options, int value) {
        auto* control = Add<Control>(parent, {{Width, 200},
                                              {Height, 30},
                                              {FontSize, 14},
                                              {Focusable, true},
                                              {TextColor, kit2d::kWhite},
                                              {ListTextColor, kit2d::kWhite},
                                              {RowFocusedBackgroundColor, kMark},
                                              {DropButtonWidth, 20},
                                              {DropButtonHeight, 20}});
        // Options and type come before the value, which is an index into those options.
        control->SetOptions(std::move(options));
        control->SetValueType(GuiValueType::OneOf);
        control->SetValue(value);
        return control;
    }

    // The texts that can be seen in full on the mark's colour, once scrolling has ended.
    std::u16string Marked() {
        // Lets a running scroll finish, since a row that is still partly hidden would be skipped.
        firmware.RunFor(150);
        std::u16string texts;
        for (const VisibleText& text : VisibleTexts()) {
            // The sample lies 20 pixels to the right of the text, to meet the row's background and
            // not a letter. Texts are joined, so two marked rows would fail a comparison, and no
            // mark gives an empty string.
            if (text.whole && PixelAt(text.rect.right + 20, text.CenterY()) == kMark) texts += text.text;
        }
        return texts;
    }
    // Empties the whole record of notifications and keeps only the indexes of the Activate ones,
    // in the order they came.
    std::vector<uint64_t> TakePicks() {
        std::vector<uint64_t> picks;
        for (const Notification& notification : std::exchange(notifications, {})) {
            if (notification.event == ControlEvent::Activate) picks.push_back(notification.value.Number());
        }
        return picks;
    }
};

class OptionList : public OptionsTest {
protected:
    // The list below is built by its member initializer, which runs before this body, so it can
    // already be focused here.
    OptionList() { Focus(list); }

    COptionList* list = AddOneOf<COptionList>(Desktop(), Numbered(25), 0);
};

TEST_F(OptionList, KeysKeepTheMarkInSight) {
    // Ten of the 25 rows are in sight at once; the page keys below depend on that.
    EXPECT_EQ(list->GetView()->GetHeight(), 10 * list->GetRow(0).GetView()->GetHeight() + 8);
    // Page Down marks the last row of the next page: with rows 0 to 9 in sight it leads to 19.
    // Page Up marks the first row of the previous one: from 24, with 15 to 24 in sight, it leads
    // to 5. Arrows and page keys stop at the ends and do not wrap.
    const std::pair<fake::Key, int> steps[] = {
        {fake::kUp, 0},     {fake::kPageDown, 19}, {fake::kDown, 20},  {fake::kPageDown, 24}, {fake::kDown, 24},
        {fake::kPageUp, 5}, {fake::kUp, 4},        {fake::kPageUp, 0}, {fake::kEnd, 24},      {fake::kHome, 0},
    };
    for (const auto& [key, row] : steps) {
        firmware.Press(key);
        EXPECT_EQ(Marked(), Format(u"Option %d", row));
    }
    // Home arrives while the scroll begun by End may still be running, and has to replace it.
    firmware.Press(fake::kEnd, fake::kHome);
    EXPECT_EQ(Marked(), u"Option 0") << "the first key's scroll must not go on";
    firmware.Click(50, 50, MouseButton::WheelDown);
    EXPECT_EQ(Marked(), u"Option 1");
}

TEST_F(OptionList, PicksByEnterClickAndWrappingPlusAndMinus) {
    firmware.Press(fake::kDown, fake::kEnter);
    ClickText(u"Option 7");
    // The steps give 0, 24 and 0, wrapping both ways where the arrow keys stop. They go on from
    // row 1, which Down had reached, and not from the clicked 7.
    firmware.Press(u'-', u'-', u'+');
    EXPECT_THAT(TakePicks(), ElementsAre(1, 7, 0, 24, 0));
}

TEST_F(OptionList, AfterEscTheNextKeyStartsFromTheValue) {
    list->SetValue(3);
    // End takes the mark to 24 and Esc gives that up, so Down leads from the value 3 to 4. Only
    // Esc notifies the owner; moving the mark does not.
    firmware.Press(fake::kEnd, fake::kEsc, fake::kDown);
    EXPECT_THAT(TakeEvents(), ElementsAre(ControlEvent::Back));
    EXPECT_EQ(Marked(), u"Option 4");
}

// As when a page refreshes its rows together: the rows are stacked only at the end, but the value is shown at once.
TEST_F(OptionList, NewOptionsAndAValueGivenTogetherShowTheValue) {
    {
        // Lives until the closing brace, so the value is set while the new rows are not yet
        // stacked. Row 30 exists only among the new options, so the old 25 could not pass the
        // check.
        const LayoutBatch batch;
        list->SetOptions(Numbered(40));
        list->SetValue(30);
    }
    EXPECT_EQ(Marked(), u"Option 30");
}

TEST_F(OptionList, NewOptionsLeaveNeitherRowsNorColoursBehind) {
    OneOfOptions options = Numbered(25);
    options.texts[0] = kRedMarkup;
    list->SetOptions(options);
    Settle();
    EXPECT_EQ(FindText(u"Hot").value().color, kRed);

    firmware.Press(fake::kEnd);
    // The mark was on row 24, which is gone, and falls back to the last row that can be shown. The
    // third option gets no visible row, so two texts remain, and Down below stays on Off.
    list->SetOptions(OneOfOptions{{u"On", u"Off", u"[:N 00 B    ]"}});
    EXPECT_EQ(Marked(), u"Off");
    ASSERT_EQ(VisibleTexts().size(), 2u);
    // This row held the red option before, so a colour left behind would appear here.
    EXPECT_EQ(FindText(u"On").value().color, kit2d::kWhite);
    firmware.Press(fake::kDown, fake::kEnter);
    EXPECT_THAT(TakePicks(), ElementsAre(1));
}

TEST_F(OptionList, OnlyAClickOutsideCountsAsOne) {
    list->ApplyAttributes({{CloseOnOutsideClick, true}});
    // A click on a row yields the pick and no Back; the click outside yields Back and no pick.
    ClickText(u"Option 2");
    firmware.Click(600, 600);
    EXPECT_THAT(TakeEvents(), ElementsAre(ControlEvent::Activate, ControlEvent::Back));
}

TEST_F(OptionList, InADialogAPickEndsTheModalLoop) {
    bool returned = false;
    onNotify = [&](ItemDescriptor*, ControlNotification&) {
        // Esc triggers this handler, and the loop started inside it handles the remaining keys.
        // Two Downs from row 0 and Enter choose index 2, which ends the loop and is stored in the
        // popup selection without an Activate being sent.
        GetPopupSelection().dialogActive = true;
        GetGuiApplication().RunModalLoop();
        returned = true;
    };
    firmware.Press(fake::kEsc, fake::kDown, fake::kDown, fake::kEnter);
    EXPECT_TRUE(returned && GetPopupSelection().made);
    EXPECT_EQ(GetPopupSelection().index, 2);
    EXPECT_THAT(TakePicks(), IsEmpty());
}

// A page of ten rows, each with a drop-down.
class DropDown : public OptionsTest {
protected:
    // Ten rows of 40 fill the page's height of 400 exactly, so a list opened from the lower rows
    // has no room beneath it. Each drop-down starts at option 2.
    DropDown() {
        auto* page = Add<CVerticalListContainer>(Desktop(), {{Y, 100}, {Width, 600}, {Height, 400}});
        for (int i = 0; i < 10; ++i) {
            auto* row = Add<CFlowContainer>(page->GetContentContainer(), {{Width, 600}, {Height, 40}});
            dropDowns.push_back(AddOneOf<CDropDown>(row->GetContentContainer(), Numbered(25), 2));
        }
        first = dropDowns.front();
        Focus(first);
    }

    std::u16string Shown() const { return first->GetTextBox().GetText(); }

    std::vector<CDropDown*> dropDowns;
    CDropDown* first;
};

TEST_F(DropDown, OpensAtItsValueScrollsAndCommitsOnEnter) {
    first->SetValue(15);
    firmware.Press(fake::kEnter);
    EXPECT_EQ(Marked(), u"Option 15");
    // Not idle for as long as the list is open; picking an option makes it idle again.
    EXPECT_FALSE(TransitionIdle());
    firmware.Press(fake::kEnd, fake::kUp);
    EXPECT_EQ(Marked(), u"Option 23");
    firmware.Press(fake::kEnter);
    EXPECT_THAT(TakePicks(), ElementsAre(23));
    EXPECT_TRUE(TransitionIdle());

    // With the list closed, Down moves the focus between rows again. Reaching the second drop-down
    // requires the raised row to be back in its place.
    firmware.Press(fake::kDown);
    EXPECT_EQ(Focused(), dropDowns[1]->GetView()) << "the rows are back in their order";
}

TEST_F(DropDown, ThePointerOpensItByItsButtonAndPicksARowAboveItsNeighbours) {
    const IntRect box = dropDowns[1]->GetView()->GetBounds();
    // The button is 20 wide, so 10 in from the right edge is its middle.
    firmware.Click(box.right - 10, box.top + 15);
    EXPECT_EQ(Focused(), dropDowns[1]->GetView());
    FindAncestor<CVerticalListContainer>(first->GetView())->GetContentContainer()->Relayout();
    EXPECT_EQ(dropDowns[1]->GetView()->GetBounds(), box) << "a relayout must not move the raised row";
    // The open list lies over the rows that follow, so the click reaches Option 6 only if the
    // raised row is found before its neighbours.
    ClickText(u"Option 6");
    EXPECT_THAT(TakePicks(), ElementsAre(6));
    EXPECT_FALSE(dropDowns[1]->IsOpen());
}

TEST_F(DropDown, EveryOtherWayOutChangesNothing) {
    const std::function<void()> ways[] = {
        [this] { firmware.Press(fake::kEsc); },
        [this] { firmware.Press(fake::kLeft); },
        [this] { firmware.Click(800, 700); },
        [this] { Click(first->GetView()); },
        [this] { Focus(dropDowns[1]); },
        [this] { first->SetState(ControlState::Disabled), first->SetState(ControlState::Normal); },
    };
    // Down puts the mark on 3 while the value stays 2, so a way out that wrongly committed would
    // show. The focus is set anew because one of the ways moves it to another drop-down.
    for (const auto& leave : ways) {
        Focus(first);
        firmware.Press(fake::kEnter, fake::kDown);
        EXPECT_EQ(Marked(), u"Option 3");
        leave();
        EXPECT_EQ(Marked(), u"");
        EXPECT_TRUE(TransitionIdle());
    }
    EXPECT_THAT(TakePicks(), IsEmpty());
    EXPECT_EQ(Shown(), u"Option 2");
}

TEST_F(DropDown, PlusAndMinusPickWithoutOpening) {
    // The owner stores each pick, and the next step starts from it: 24 wraps to 0, then come 1 and
    // 0.
    onNotify = [this](ItemDescriptor*, const ControlNotification& pick) { first->SetValue(pick.value); };
    first->SetValue(24);
    firmware.Type(u"++-");
    EXPECT_THAT(TakePicks(), ElementsAre(0, 1, 0));
    EXPECT_EQ(Shown(), u"Option 0");
}

TEST_F(DropDown, OpensUpwardNearTheBottomAndNeverLeavesThePage) {
    for (CDropDown* dropDown : dropDowns) {
        // Moving the focus closes the drop-down opened in the previous round. The page spans 100
        // to 500, the limits checked below.
        Focus(dropDown);
        firmware.Press(fake::kEnter);
        const IntRect popup = dropDown->GetList().GetView()->GetBounds();
        EXPECT_GE(popup.top, 100);
        EXPECT_LE(popup.bottom, 500);
    }
    // The last one is still open here. Its list ends above its own box, so it opened upward.
    EXPECT_LT(dropDowns.back()->GetList().GetView()->GetBounds().bottom, dropDowns.back()->GetView()->GetAbsY());
}

TEST_F(DropDown, RemovingAnOpenOneLetsTheRefreshGoOn) {
    firmware.Press(fake::kEnter);
    // No key or click closes the list here, so the removal itself has to end the held-back
    // refresh.
    first->GetView()->Remove();
    EXPECT_TRUE(TransitionIdle());
}

TEST_F(DropDown, MarkupAndStatusColoursLastOnlyAsLongAsTheirOption) {
    // Returns text, text colour, fill and border together, so that comparing with plain shows
    // whether any of them outlived its option.
    const auto show = [this](OneOfOptions options, int value) {
        first->SetOptions(std::move(options));
        first->SetValue(value);
        return std::tuple(Shown(), first->GetTextBox().GetView()->GetForegroundColor(), first->GetFrame().fill,
                          first->GetView()->GetBorder());
    };
    const auto plain = show({{u"Cool"}}, 0);
    EXPECT_EQ(show({{u"Cool", kRedMarkup, u"Warm"}}, 1), std::tuple(u"Hot", kRed, 0xFF00FF00, true));
    EXPECT_EQ(show({{u"Cool", kRedMarkup}}, 0), plain);
    // The value is still 0, yet the third option's text and colours take the place of Cool. The
    // nearly identical entry in the next check does not do so and leaves the plain look.
    EXPECT_EQ(show({{u"Cool", u"Hot", u"[:S 05 R    ]Errors"}}, 0),
              std::tuple(u"Error", 0xFFFF0037, 0x33FFFFFF, false));
    EXPECT_EQ(show({{u"Cool", u"Hot", u"[:N 05 R    ]Errors"}}, 0), plain);
    // Index 7 does not exist among these options, so the box keeps showing Cool, even though that
    // text is no longer offered.
    EXPECT_EQ(show({{u"Hot"}}, 7), plain) << "an index beyond the options changes nothing";
}

}  // namespace
}  // namespace ovani::test
