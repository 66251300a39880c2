// While a page slides or a popup list is open, the periodic refresh must leave the widgets alone.
#pragma once

namespace ovani {

// True unless a TransitionHold exists.
bool TransitionIdle();

// Kept in a std::optional member for as long as the transition lasts, so that it cannot outlive its widget.
class TransitionHold {
public:
    TransitionHold();
    TransitionHold(const TransitionHold&) = delete;
    TransitionHold& operator=(const TransitionHold&) = delete;
    ~TransitionHold();
};

}  // namespace ovani
