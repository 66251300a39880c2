// Runs code that blocks (a box, a main loop, the whole POST) in turns with the test.
//
// The code has a stack of its own and runs only inside `Start` and the `Run...` calls, so a test reads from top to
// bottom and nothing is concurrent. Time passes only where the code waits. A reset, a halt or the start of an operating
// system leaves its stack where it is and returns to the test.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

namespace ovani::fake {

enum class State { Idle, Running, Returned, Reset, Halted, Booted };

/// Lets GoogleTest print a state.
void PrintTo(State state, std::ostream* stream);

class Program {
public:
    /// How long, on the fake's clock, anything is waited for before it counts as a hang.
    static constexpr uint64_t kPatienceMilliseconds = 10 * 60 * 1000;

    /// What a look at the keyboard that finds nothing costs: the length of one pass of an idle loop.
    uint64_t pollMilliseconds = 10;

    State GetState() const { return state_; }

    /// Makes `body` the program, without running any of it yet.
    void Load(std::function<void()> body);
    /// Runs until `condition` holds at a point where the program waits, the program ends or the time is up.
    bool RunUntil(const std::function<bool()>& condition, uint64_t milliseconds);
    /// Runs until all input is taken and the program has asked for more a few times, or until it ends.
    void Settle();

    /// The fake's services tell here that their caller waits.
    void Sleep(uint64_t timerUnits);
    void FoundNoInput();
    void TookInput();
    /// A call that could be part of a busy loop: `patience` of them without a wait between cost a millisecond.
    void Spin(unsigned patience);
    [[noreturn]] void End(State state);

private:
    struct Turns;

    void Resume();

    State state_ = State::Idle;
    Turns* turns_ = nullptr;
    std::function<bool()> shouldPause_;
    unsigned emptyPolls_ = 0;
    unsigned spins_ = 0;
    uint64_t unattendedWaits_ = 0;
};

}  // namespace ovani::fake
