// One piece of input on its way to the text-mode objects: a key, a pointer event, or the ticks of a 100 ms timer.
#pragma once

#include <atomic>
#include <variant>

#include "engine/input/mouse_action.h"
#include "include/engine_action.h"
#include "include/key_record.h"
#include "platform/base/events.h"

namespace ovani {

struct TimerTicks {
    uint32_t count = 0;
};

/// Owned by whoever runs an input loop.
class UiAction {
public:
    UiAction();
    UiAction(const UiAction&) = delete;
    UiAction& operator=(const UiAction&) = delete;

    /// Keeps a pending action; else takes the ticks gathered so far; else waits briefly for a key. False when there
    /// is still no action.
    bool GetAction();
    void ClearAction() { input_ = std::monostate{}; }

    void Set(const KeyRecord& key) { input_ = key; }
    void Set(const MouseAction& mouse) { input_ = mouse; }

    /// Null unless the action is of that kind.
    const KeyRecord* Key() const { return std::get_if<KeyRecord>(&input_); }
    const MouseAction* Mouse() const { return std::get_if<MouseAction>(&input_); }
    const TimerTicks* Ticks() const { return std::get_if<TimerTicks>(&input_); }

    /// What the mapping hooks make of the key or pointer event.
    EngineAction Meaning() const;

private:
    std::variant<std::monostate, KeyRecord, MouseAction, TimerTicks> input_;
    std::atomic<uint32_t> ticks_ = 0;
    Event timer_;
};

}  // namespace ovani
