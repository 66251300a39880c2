/*
 * Drives animators by hand and checks the progress, ends and marks they report. A test starts an
 * animator, PassAfter moves the fake clock and runs one Animate pass, and the Recorder keeps what
 * the pass reported. Values are therefore exact and need no tolerance for time.
 */
#include "gui/motion/animation.h"

#include <deque>

#include "gui/core/clock.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;

struct Recorder : AnimationClient {
    virtual ~Recorder() = default;
    void OnAnimationProgress(CAnimator&, double eased) override {
        progress.push_back(eased);
        if (onProgress) onProgress();
    }
    void OnAnimationEnd(CAnimator&) override {
        // Relies on a progress report coming before the end; without one, back() would read an
        // empty vector.
        ends.push_back(progress.back());
        if (onEnd) onEnd();
    }
    void OnAnimationMark(CAnimator&, size_t mark) override { marks.push_back(mark); }

    std::vector<double> progress;
    std::vector<double> ends;
    std::vector<size_t> marks;
    std::function<void()> onProgress;
    std::function<void()> onEnd;
};

// No loop runs, so that each pass sees exactly the time that the test has let go by.
class Animation : public testing::Test {
protected:
    // The clock takes a millisecond to calibrate itself.
    Animation() { GetTscFrequency(); }

    void PassAfter(uint64_t milliseconds) {
        firmware.RunFor(milliseconds);
        GetGuiApplication().RunFrameHandlers(FramePhase::Animate);
    }

    // Members are initialised before the constructor's body, so the machine is on when the clock
    // is calibrated.
    fake::Firmware& firmware = fake::PowerOn();
    Recorder client;
};

TEST_F(Animation, EasesAndEndsExactlyOnce) {
    CAnimator animator(client, {.duration = 100, .easing = EaseInCubic});
    animator.StartAnimation();
    for (const int wait : {50, 70, 50}) PassAfter(wait);
    // Half the time gives 0.5 cubed, 0.125. The second pass comes at 120 of 100 and is held to 1,
    // and the third reports nothing.
    EXPECT_THAT(client.progress, ElementsAre(0.125, 1));
    EXPECT_THAT(client.ends, ElementsAre(1));
    EXPECT_FALSE(animator.IsRunning());
}

TEST_F(Animation, ZeroDurationEndsInTheFirstPass) {
    CAnimator animator(client, {});
    animator.StartAnimation();
    PassAfter(0);
    EXPECT_THAT(client.ends, ElementsAre(1));
}

TEST_F(Animation, WaitsOutItsDelayAndReportsAMarkOnce) {
    // The mark counts from the start, delay included: nothing at 149, mark 1 at 150. Marks are
    // reported by index, and the empty entry 0 is passed over. At 225 a quarter has run, which in
    // reverse is 0.75.
    CAnimator animator(client, {.duration = 100, .delay = 200, .reverse = true, .marks = {std::nullopt, 150}});
    animator.StartAnimation();
    PassAfter(149);
    EXPECT_TRUE(client.marks.empty());
    for (const int wait : {1, 75, 75}) PassAfter(wait);
    EXPECT_THAT(client.progress, ElementsAre(1, 1, 0.75, 0));
    EXPECT_THAT(client.marks, ElementsAre(1));
}

TEST_F(Animation, PingPongTurnsAtEachEnd) {
    CAnimator animator(client, {.duration = 50, .pingPong = true});
    animator.StartAnimation();
    for (int run = 0; run < 3; ++run) PassAfter(50);
    // Turns by itself after each end, with no new start.
    EXPECT_THAT(client.ends, ElementsAre(1, 0, 1));
}

TEST_F(Animation, ResumesWhereItStoppedButRestartsFromZero) {
    CAnimator animator(client, {.duration = 100});
    animator.StartAnimation();
    PassAfter(25);
    animator.StopAnimation();
    // Time spent stopped does not count: the run goes on from 0.25 to 0.5.
    PassAfter(5000);
    animator.ResumeAnimation();
    PassAfter(25);
    animator.StartAnimation();
    PassAfter(10);
    EXPECT_THAT(client.progress, ElementsAre(0.25, 0.5, 0.1));
}

TEST_F(Animation, AClientMayRestartOrDestroyAnimatorsDuringAPass) {
    CAnimator chained(client, {.duration = 10});
    client.onEnd = [&] { chained.StartAnimation(); };
    Recorder destroyer;
    auto self = std::make_unique<CAnimator>(destroyer, AnimationRecord{.duration = 10, .loop = true});
    auto later = std::make_unique<CAnimator>(destroyer, AnimationRecord{.duration = 10});
    // The first progress report destroys the animator that is making it and another whose turn
    // would come later in the same pass. The pass must touch neither afterwards, so there is one
    // report and no end.
    destroyer.onProgress = [&] { self.reset(), later.reset(); };
    for (CAnimator* animator : {&chained, self.get(), later.get()}) animator->StartAnimation();

    PassAfter(10);
    PassAfter(10);
    EXPECT_EQ(client.ends.size(), 2u);
    EXPECT_EQ(destroyer.progress.size(), 1u);
    EXPECT_TRUE(destroyer.ends.empty());
}

TEST_F(Animation, AFullTableTakesNoMoreUntilARunEnds) {
    // A deque does not move its elements as it grows, so animators that already run keep their
    // addresses.
    std::deque<CAnimator> animators;
    // Starts one more than there are slots. The last start is dropped, not queued, and has to be
    // repeated once the others have ended.
    for (size_t i = 0; i <= CAnimationManager::kSlots; ++i) {
        animators.emplace_back(client, AnimationRecord{.duration = 10}).StartAnimation();
    }
    PassAfter(10);
    EXPECT_EQ(client.ends.size(), CAnimationManager::kSlots);
    animators.back().StartAnimation();
    PassAfter(10);
    EXPECT_EQ(client.ends.size(), CAnimationManager::kSlots + 1);
}

}  // namespace
}  // namespace ovani::test
