// The event loops, their timers and the clock.
#include "gui/core/clock.h"
#include "gui/core/widget_timer.h"
#include "tests/gui/gui_fixture.h"
#include "tests/gui/recorder.h"

namespace ovani::test {
namespace {

// Counts the passes of the main loop through the hook for page switches, which modal loops do not
// call.
class Loop : public GuiTest {
protected:
    void RunPendingPageSwitch() override { ++mainPasses; }

    CGuiApplication& application = GetGuiApplication();
    int mainPasses = 0;
    Log log;
};

// The first Enter opens a loop inside the widget's key handler, and the second opens another
// inside that one. An entry reaches the log when its handler returns, so the log grows by one for
// each loop that ends. Page switches wait until both have ended.
TEST_F(Loop, ModalLoopsNestAndHoldBackPageSwitches) {
    auto* widget = CreateWidget<Recorder>(Desktop(), "widget", log);
    widget->reaction = {"key 9", [&] { application.RunModalLoop(); }};
    GetScreen().SetActionFallbackView(widget->GetView());
    firmware.Press(fake::kEnter, fake::kEnter);

    const int before = mainPasses;
    application.EndModalLoop();
    firmware.RunFor(100);
    EXPECT_EQ(log.size(), 1U) << "only the inner loop ends";
    EXPECT_EQ(mainPasses, before);

    application.EndModalLoop();
    firmware.RunFor(100);
    EXPECT_EQ(log.size(), 2U);
    EXPECT_GT(mainPasses, before);
}

TEST_F(Loop, ASinglePassDrawsWithoutAPointerDevice) {
    application.SetPointerDevice(nullptr);
    AddBox(Desktop(), {0, 0, 10, 10}, kit2d::kWhite);
    application.RunSinglePass();
    EXPECT_EQ(firmware.graphics.Pixel(5, 5), 0xFFFFFFU);
}

// Periods are counted in tenths of a second: after 350 ms three are due and are made up for in one
// pass. The fourth comes at 400 ms, not 100 ms after the late pass.
TEST_F(Loop, ALateTimerCatchesUpAndKeepsItsPhase) {
    int fired = 0;
    CWidgetTimer timer;
    timer.StartCallbackTimer(1, [&] { ++fired; });
    firmware.events.Advance(350 * efi::kTimerUnitsPerMillisecond);
    application.RunSinglePass();
    EXPECT_EQ(fired, 3);
    firmware.RunFor(60);
    EXPECT_EQ(fired, 4);
}

// The dialog's timer is due again at 1000, 1500 and 2000 ms while its own callback still runs, and
// these are skipped. The other timer goes on inside the modal loop and reaches 22 ticks in 2250
// ms.
TEST_F(Loop, ATimerIsNotEnteredAgainFromItsOwnModalLoop) {
    int dialogs = 0;
    int ticks = 0;
    CWidgetTimer dialog;
    CWidgetTimer other;
    dialog.StartCallbackTimer(5, [&] {
        ++dialogs;
        application.RunModalLoop();
    });
    other.StartCallbackTimer(1, [&] { ++ticks; });
    firmware.RunFor(2050);
    EXPECT_EQ(dialogs, 1);

    application.EndModalLoop();
    firmware.RunFor(200);
    EXPECT_EQ(dialogs, 1) << "the missed periods are not made up for";
    EXPECT_EQ(ticks, 22);
}

TEST_F(Loop, AViewTimerFollowsItsViewAndEndsWithIt) {
    CView* first = CreateWidget<Recorder>(Desktop(), "first", log)->GetView();
    CView* second = CreateWidget<Recorder>(Desktop(), "second", log)->GetView();
    CWidgetTimer timer;
    timer.StartViewTimer(first, 10, 7);
    firmware.RunFor(1500);
    // The period goes on across the change of view: it fires at 1000 ms for the first view and at
    // 2000 ms for the second.
    timer.SetView(second);
    firmware.RunFor(600);
    second->Remove();
    firmware.RunFor(2000);
    EXPECT_EQ(log, (Log{"first timer 7", "second timer 7"}));
}

TEST_F(Loop, ATimerMayDestroyItselfAndTheTableHoldsSixtyFour) {
    std::array<CWidgetTimer, 63> others;
    for (CWidgetTimer& timer : others) ASSERT_TRUE(timer.StartCallbackTimer(1000, [] {}));
    auto last = std::make_unique<CWidgetTimer>();
    // The callback destroys the timer that runs it and then still uses its captured name, so the
    // callable has to outlive the timer. Forty characters are more than common string
    // implementations keep inline, so the name lies on the heap.
    ASSERT_TRUE(last->StartCallbackTimer(1, [&, name = std::string(40, 'x')] {
        last.reset();
        log.push_back(name);
    }));
    CWidgetTimer extra;
    EXPECT_FALSE(extra.StartCallbackTimer(1, [] {}));

    firmware.RunFor(500);
    EXPECT_EQ(log.size(), 1U);
    // Works now because the destroyed timer gave its place in the table back.
    EXPECT_TRUE(extra.StartCallbackTimer(1, [] {}));
}

TEST(Clock, ConvertsYearsOfTicksWithoutOverflow) {
    fake::PowerOn();
    ASSERT_EQ(GetTscFrequency(), fake::Registers::kTimeStampHertz);
    // Ten years of nanoseconds at one tick each. Multiplying this by 1000 before dividing would
    // already exceed 64 bits.
    constexpr uint64_t kTicks = 315'360'000'987'654'321;
    EXPECT_EQ(TscToMilliseconds(kTicks), kTicks / 1'000'000);
    EXPECT_EQ(TscToNanoseconds(kTicks), kTicks);
}

}  // namespace
}  // namespace ovani::test
