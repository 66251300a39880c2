#include "engine/ui/action.h"

#include "engine/core/hooks.h"
#include "engine/input/keys.h"

namespace ovani {
namespace {

constexpr uint64_t kTickMilliseconds = 100;

}  // namespace

UiAction::UiAction() : timer_(Event::Notifying([this] { ++ticks_; })) { timer_.StartPeriodic(kTickMilliseconds); }

bool UiAction::GetAction() {
    if (!std::holds_alternative<std::monostate>(input_)) return true;
    if (const uint32_t ticks = ticks_.exchange(0); ticks != 0) {
        input_ = TimerTicks{ticks};
        return true;
    }
    const std::optional<KeyRecord> key = ReadKeyWithTimeout();
    if (key) input_ = *key;
    return key.has_value();
}

EngineAction UiAction::Meaning() const {
    if (const KeyRecord* key = Key()) return HookMapKeyToAction(*key);
    if (const MouseAction* mouse = Mouse()) return HookMapMouseToAction(*mouse);
    return EngineAction::None;
}

}  // namespace ovani
