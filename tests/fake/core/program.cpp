#include "tests/fake/core/program.h"

#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

// A loop paints what a key changed in its next pass.
constexpr unsigned kPollsToSettle = 3;
constexpr uint64_t kMaxUnattendedWaits = 200'000;

thread_local bool onProgramStack = false;

}  // namespace

/// The stack is a thread's, which the sanitizers understand: what an abandoned program still holds is no leak.
struct Program::Turns {
    void Give(bool toProgram) {
        const std::lock_guard lock(mutex);
        programsTurn = toProgram;
        changed.notify_all();
    }

    void Await(bool asProgram) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return programsTurn == asProgram; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool programsTurn = false;
    std::thread thread;
};

void PrintTo(State state, std::ostream* stream) {
    constexpr const char* kNames[] = {"Idle", "Running", "Returned", "Reset", "Halted", "Booted"};
    *stream << kNames[static_cast<size_t>(state)];
}

void Program::Load(std::function<void()> body) {
    if (state_ == State::Running) Fail("a program is started while the last one still runs");
    state_ = State::Running;
    turns_ = new Turns;
    turns_->thread = std::thread([this, turns = turns_, body = std::move(body)] {
        onProgramStack = true;
        turns->Await(true);
        body();
        state_ = State::Returned;
        turns->Give(false);
    });
}

void Program::Resume() {
    turns_->Give(true);
    turns_->Await(false);
    if (state_ == State::Returned) {
        turns_->thread.join();
        delete std::exchange(turns_, nullptr);
    } else if (state_ != State::Running) {
        Current().events.Unwind();
    }
}

bool Program::RunUntil(const std::function<bool()>& condition, uint64_t milliseconds) {
    if (onProgramStack) Fail("the program cannot wait for itself");
    if (condition()) return true;
    if (state_ != State::Running) return false;
    const uint64_t deadline = Current().events.Now() + milliseconds * efi::kTimerUnitsPerMillisecond;
    shouldPause_ = [&] { return Current().events.Now() >= deadline || condition(); };
    Resume();
    shouldPause_ = nullptr;
    return condition();
}

void Program::Settle() {
    emptyPolls_ = 0;
    const auto settled = [this] {
        return state_ != State::Running || (emptyPolls_ >= kPollsToSettle && !Current().mouse.HasPendingInput());
    };
    if (!RunUntil(settled, kPatienceMilliseconds)) Fail("the program neither takes its input nor ends");
}

void Program::Sleep(uint64_t timerUnits) {
    spins_ = 0;
    Current().events.Advance(timerUnits);
    if (!onProgramStack) {
        if (++unattendedWaits_ > kMaxUnattendedWaits) Fail("waits for ever: run code that blocks with Firmware::Start");
        return;
    }
    // The condition may call services that come back here.
    auto shouldPause = std::exchange(shouldPause_, nullptr);
    if (shouldPause && shouldPause()) {
        Turns* turns = turns_;
        turns->Give(false);
        turns->Await(true);
    } else {
        shouldPause_ = std::move(shouldPause);
    }
}

void Program::FoundNoInput() {
    if (Current().events.IsGlanceFromNotify()) return;
    ++emptyPolls_;
    Sleep(pollMilliseconds * efi::kTimerUnitsPerMillisecond);
}

void Program::TookInput() {
    emptyPolls_ = 0;
    unattendedWaits_ = 0;
}

void Program::Spin(unsigned patience) {
    if (++spins_ >= patience) Sleep(efi::kTimerUnitsPerMillisecond);
}

void Program::End(State state) {
    if (!onProgramStack) Fail("the machine resets, halts or boots: run such code with Firmware::Start or Run");
    state_ = state;
    Turns* turns = turns_;
    turns->Give(false);
    for (;;) turns->Await(true);
}

}  // namespace ovani::fake
