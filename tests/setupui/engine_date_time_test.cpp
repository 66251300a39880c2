// The engine's date, time and numeric objects as the graphical setup drives them.
#include <gtest/gtest.h>

#include "engine/ui/action.h"
#include "engine/variables/cache.h"
#include "setupui/questions/engine_date_time.h"
#include "tests/engine/text_screen.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

constexpr StringId kPrompt = 2;
constexpr uint16_t kDate = 1, kTime = 2, kNumber = 3, kStoredDate = 4;

Bytes ClockQuestion(efi::IfrOp op, uint16_t id) {
    return ifr::Op(op, kPrompt, StringId{0}, id, uint16_t{0}, uint16_t{0}, uint8_t{0}, efi::kIfrStorageClock);
}

class EngineDateTime : public ValuesTest {
protected:
    void SetUp() override {
        StartTextScreen(firmware);
        StoreData({0, 0, 0, 0, 0xE8, 0x07, 3, 14});
        Open({ClockQuestion(efi::IfrOp::Date, kDate), ClockQuestion(efi::IfrOp::Time, kTime),
              ifr::Numeric({.id = kNumber, .store = kData, .prompt = kPrompt}, 1),
              ifr::Op(efi::IfrOp::Date, kPrompt, StringId{0}, kStoredDate, uint16_t{kData}, uint16_t{4},
                      uint8_t{efi::kIfrQuestionCallback}, efi::kIfrStorageNormal)},
             {{kPrompt, u"Prompt"}});
        const std::deque<ControlRecord>& records = PageOf(formset, 1).controls;
        const std::pair<SetupControl*, size_t> controls[] = {{&date, 0}, {&time, 1}, {&number, 2}, {&storedDate, 3}};
        for (const auto& [control, position] : controls) {
            ASSERT_EQ(control->Initialize(records.at(position)), Status::Success);
            ASSERT_EQ(control->SetFocus(true), Status::Success);
        }
        PatchDateTimeMethods();
    }
    void TearDown() override {
        DateControlClass() = {DateControl::DrawOnScreen, DateControl::HandleInput};
        TimeControlClass() = {TimeControl::DrawOnScreen, TimeControl::HandleInput};
        NumericControlClass() = {NumericControl::DrawOnScreen, NumericControl::HandleInput};
    }
    template <typename Control>
    Status Send(Control& control, fake::Key key) {
        UiAction action;
        action.Set(key.record);
        return control.HandleAction(action);
    }
    template <typename Control>
    Status Tick(Control& control) {
        UiAction action;
        firmware.RunFor(100);
        EXPECT_TRUE(action.GetAction());
        return control.HandleAction(action);
    }

    DateControl date;
    TimeControl time;
    NumericControl number;
    DateControl storedDate;
};

TEST_F(EngineDateTime, OnlyTheTimeStillDrawsOnTheConsole) {
    EXPECT_EQ(date.Draw(), Status::Unsupported);
    EXPECT_EQ(number.Draw(), Status::Unsupported);
    EXPECT_EQ(time.Draw(), Status::Success);
}

TEST_F(EngineDateTime, ControlsWithoutARefreshIntervalIgnoreTicks) {
    EXPECT_EQ(Tick(date), Status::Unsupported);
    EXPECT_EQ(Tick(time), Status::Unsupported);
    EXPECT_EQ(Tick(number), Status::Unsupported);
}

TEST_F(EngineDateTime, TypedDigitsKeepTheLastTwoAndStepsGoToTheClock) {
    for (const char16_t digit : u"123") {
        if (digit != 0) Send(time, digit);
    }
    EXPECT_EQ(TimeEditDigits(), u"23");
    EXPECT_EQ(Send(time, fake::kTab), Status::Success);
    EXPECT_EQ(firmware.clock.Now().hour, 23);
    EXPECT_EQ(time.SelectedField(), 1);

    const uint8_t month = firmware.clock.Now().month;
    EXPECT_EQ(Send(date, u'+'), Status::Success);
    EXPECT_EQ(firmware.clock.Now().month, month % 12 + 1);
    EXPECT_TRUE(date.IsEditing());
    EXPECT_EQ(Send(date, fake::kEsc), Status::Success);
    EXPECT_EQ(Send(date, fake::kEsc), Status::Unsupported);
}

TEST_F(EngineDateTime, ADriverThatRefusesSteppedDaysGetsTheDayFromBeforeTheFirstStepBack) {
    driver.onCall = [](const ScriptedDriver::Call& call) {
        return call.action == efi::BrowserAction::Changing ? Status::AccessDenied : Status::Success;
    };
    storedDate.SelectField(1);
    Send(storedDate, u'+');
    Send(storedDate, u'+');
    EXPECT_EQ(Field(kStoredDate), (Bytes{0xE8, 0x07, 3, 16}));
    EXPECT_EQ(Send(storedDate, fake::kTab), Status::Success);
    EXPECT_EQ(Field(kStoredDate), (Bytes{0xE8, 0x07, 3, 14}));
    EXPECT_EQ(driver.actions, std::vector{efi::BrowserAction::Changing});
}

TEST_F(EngineDateTime, StepsThatTheDriverRefusesLeaveNoChangeBehind) {
    Status answer = Status::AccessDenied;
    driver.onCall = [&answer](const ScriptedDriver::Call& call) {
        return call.action == efi::BrowserAction::Changing ? answer : Status::Success;
    };
    for (const Status each : {Status::AccessDenied, Status::Success}) {
        answer = each;
        Changes() = {};
        Send(storedDate, u'+');
        Send(storedDate, u'-');
        Send(storedDate, u'-');
        Send(storedDate, fake::kTab);
        EXPECT_EQ(Changes().valuesChanged, Succeeded(each));
    }
    EXPECT_EQ(Field(kStoredDate), (Bytes{0xE8, 0x07, 3, 13}));  // the month refused, then the day taken
}

}  // namespace
}  // namespace ovani::test
