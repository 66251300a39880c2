// The date and time editors, and the clock.
#include "gui/controls/clock_widget.h"
#include "gui/controls/date_time_editor.h"
#include "platform/base/calendar.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using fake::kDown, fake::kEnter, fake::kLeft, fake::kRight, fake::kUp;
using testing::ElementsAre;

// Builds each control directly on the desktop. An editor is focused as soon as it is added, so the
// key presses that follow go to the one added last.
class DateTime : public GuiTest {
protected:
    template <typename Editor>
    Editor* AddEditor(GuiValueType type, const efi::Time& value, int x = 10) {
        auto* editor = Add<Editor>(Desktop(), {{Attribute::X, x},
                                               {Attribute::Y, 10},
                                               {Attribute::Width, 200},
                                               {Attribute::Focusable, true},
                                               {Attribute::TextColor, kit2d::kWhite},
                                               {Attribute::FocusedTextColor, 0xFFF2B700},
                                               {Attribute::BackgroundColor, 0xFF303840},
                                               {Attribute::LayoutGapX, 4},
                                               {Attribute::LayoutGapY, 4}});
        // The type goes in before the value, so the editor already knows which kind of value it is
        // given; focus comes last, once there is something to edit.
        editor->SetValueType(type);
        editor->SetValue(value);
        Focus(editor);
        return editor;
    }

    CDateEditor* AddDate(const efi::Time& date) { return AddEditor<CDateEditor>(GuiValueType::Date, date); }

    CClockWidget* AddClock(int x = 0) {
        return Add<CClockWidget>(Desktop(), {{Attribute::X, x}, {Attribute::Width, 170}, {Attribute::Height, 40}});
    }
};

// An opened date editor starts on the day. Right leads to the month, and Left wraps round to the
// year. January 31 with Right and Up becomes February, and the day drops to 28. In the last case
// Left and Down take the year from 1990 round to 2100, then Left and Down take the month from 1 to
// 12. The years 2000 and 2100 pin the leap rule: day 28 steps to 29 in the first and back to 1 in
// the second.
TEST_F(DateTime, FieldsStepAroundTheirRangesAndNoImpossibleDateIsCommitted) {
    const struct {
        efi::Time date;
        std::vector<fake::Key> keys;
        const char16_t* committed;
    } cases[] = {
        {{2023, 1, 31}, {kUp}, u"01/01/2023"},
        {{2023, 1, 31}, {kRight, kUp}, u"02/28/2023"},
        {{2023, 1, 31}, {kRight, kUp, kLeft, kUp, kDown}, u"02/28/2023"},
        {{2000, 2, 28}, {kUp}, u"02/29/2000"},
        {{2100, 2, 28}, {kUp}, u"02/01/2100"},
        {{1990, 1, 5}, {kLeft, kDown, kLeft, kDown}, u"12/05/2100"},
    };
    for (const auto& [date, keys, committed] : cases) {
        CDateEditor* editor = AddDate(date);
        firmware.Press(kEnter);
        for (const fake::Key key : keys) firmware.Press(key);
        firmware.Press(kEnter);
        EXPECT_EQ(FocusedText(), committed);
        // Index 1 is the Activate between SuspendRefresh and ResumeRefresh. It has to be read
        // before TakeEvents, and the index holds only because each round starts with no
        // notifications left over.
        EXPECT_EQ(SetupValueToText(notifications.at(1).value, GuiValueType::Date), committed);
        EXPECT_THAT(TakeEvents(),
                    ElementsAre(ControlEvent::SuspendRefresh, ControlEvent::Activate, ControlEvent::ResumeRefresh));
        editor->GetView()->Remove();
    }
}

// Fields wrap without carrying: 23:59:59 with hour and minute up and second down gives 00:00:58,
// not a later minute or hour.
TEST_F(DateTime, TheButtonsStepAndSetATime) {
    auto* editor = AddEditor<CTimeEditor>(GuiValueType::Time, {2024, 3, 5, 23, 59, 59});
    const int closedHeight = editor->GetView()->GetHeight();
    firmware.Press(kEnter);
    firmware.Click(40, 20);   // above the hour
    firmware.Click(110, 20);  // above the minute
    firmware.Click(180, 85);  // below the second
    ClickText(u"Set");
    EXPECT_EQ(FocusedText(), u"00:00:58");
    // Taking the hour past 23 must leave the date part of the value alone.
    EXPECT_EQ(editor->GetValue().Time()->day, 5);
    EXPECT_EQ(editor->GetView()->GetHeight(), closedHeight);
}

TEST_F(DateTime, EscCancelAndAClickOutsideChangeNothing) {
    CDateEditor* editor = AddDate({2024, 3, 5});
    const std::function<void()> ways[] = {[&] { firmware.Press(fake::kEsc); }, [&] { firmware.Click(600, 600); },
                                          [&] { ClickText(u"Cancel"); }};
    for (const auto& leave : ways) {
        // Up makes the day 06, so there is a change to lose, and Right moves to the month, whose
        // text is the 03 expected next.
        firmware.Press(kEnter, kUp, kRight);
        EXPECT_EQ(FocusedText(), u"03");
        leave();
        EXPECT_FALSE(editor->IsOpen());
        EXPECT_EQ(FocusedText(), u"03/05/2024");
        for (const Notification& notification : notifications) EXPECT_TRUE(notification.value.IsEmpty());
        // Exactly one ResumeRefresh for each way out: none would leave the refresh suspended, and
        // two would resume more than was suspended.
        EXPECT_THAT(TakeEvents(), testing::Contains(ControlEvent::ResumeRefresh).Times(1));
    }
}

TEST_F(DateTime, StaysClosedWhenDisabledOrWithoutAValueAndSurvivesItsOwnRemoval) {
    CDateEditor* editor = AddDate({2024, 3, 5});
    editor->SetState(ControlState::Disabled);
    firmware.Press(kEnter);
    editor->SetState(ControlState::Normal);
    editor->SetValue({});
    firmware.Press(kEnter);
    EXPECT_FALSE(editor->IsOpen());

    editor->SetValue(efi::Time{2024, 3, 5});
    firmware.Press(kEnter);
    // Set only once the editor is open, so the view is removed from inside a notification that
    // pressing Set raises. Whatever the editor does after notifying has to cope with its view
    // being gone.
    onNotify = [&](ItemDescriptor*, ControlNotification&) { editor->GetView()->Remove(); };
    ClickText(u"Set");
    EXPECT_THAT(VisibleTexts(), testing::IsEmpty());
}

TEST_F(DateTime, TheClockShowsTheTimeAtOnceAndRedrawsOnlyWhenItChanges) {
    const efi::Time saturdayNight{2024, 3, 16, 23, 59, 57};
    // The clock is set before the widget exists, because the first check runs without letting any
    // time pass.
    ASSERT_EQ(firmware.clock.SetTime(&saturdayNight), Status::Success);
    CClockWidget* clock = AddClock();
    for (const auto* text : {u"03/16/2024", u"23:59", u"Saturday"}) EXPECT_TRUE(ShowsText(text));

    Settle();
    firmware.graphics.blts.clear();
    // From 23:59:57, 1.5 seconds stay within the same minute. Seconds are not displayed, so
    // nothing may be drawn. The next 2 seconds cross midnight and change time, date and weekday
    // together.
    firmware.RunFor(1500);
    EXPECT_THAT(firmware.graphics.blts, testing::IsEmpty());
    firmware.RunFor(2000);
    for (const auto* text : {u"03/17/2024", u"00:00", u"Sunday"}) EXPECT_TRUE(ShowsText(text));

    clock->GetView()->Remove();
    // Time runs on after the removal to catch an update still scheduled for the removed view.
    firmware.RunFor(300);
}

TEST_F(DateTime, TheClockAndItsButtonActivateUnlessDisabled) {
    CClockWidget* clock = AddClock();
    // The first round runs enabled and expects one Activate from each click and from Enter. The
    // widget is disabled at the end of that round, so the second expects none.
    for (const size_t expected : {3, 0}) {
        firmware.Click(100, 20);
        firmware.Click(160, 9);
        firmware.Press(kEnter);
        EXPECT_EQ(TakeEvents(), std::vector(expected, ControlEvent::Activate));
        clock->SetState(ControlState::Disabled);
    }
}

TEST_F(DateTime, LookAsTheyShould) {
    HideCursor();
    AddClock(440);
    AddEditor<CTimeEditor>(GuiValueType::Time, {2024, 3, 5, 7, 8, 9}, 220);
    // Added last so that it has the focus: the keys below open this editor and leave the time
    // editor closed.
    AddDate({2024, 3, 5});
    firmware.Press(kEnter, kRight);
    EXPECT_TRUE(MatchesPicture(Picture({0, 0, 620, 150}), "tests/gui/pictures/date_time.png"));
}

// Weekdays count from Sunday as 0, so Saturday, December 25, 1999 is 6. March 1, 2100 comes out as
// Monday only if February had 28 days that year.
TEST(Calendar, KnowsTheWeekday) {
    const std::pair<efi::Time, int> cases[] = {
        {{2000, 2, 29}, 2}, {{2023, 1, 1}, 0}, {{2024, 12, 31}, 2}, {{2100, 3, 1}, 1}, {{1999, 12, 25}, 6}};
    for (const auto& [date, weekday] : cases) EXPECT_EQ(DayOfWeek(date), weekday) << date.year;
}

}  // namespace
}  // namespace ovani::test
