/*
 * Simulates the event, timer and priority services of UEFI on a single thread. A signal puts a
 * record in pending_, and Dispatch() runs the notify functions whose level is above the current
 * one, either inside the signalling call or later, when RestoreTpl() lowers the level. Time moves
 * only in Advance(), which signals the timers it passes. Records live in a std::list, so the
 * pointers in pending_ stay valid while other events come and go.
 */
#include "tests/fake/core/events.h"

#include <algorithm>

#include "platform/base/scope.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

// SetTimer() uses this 10 ms for a periodic timer with time 0, because a stored period of 0 means
// that the timer fires once.
constexpr uint64_t kTimerTick = 10 * efi::kTimerUnitsPerMillisecond;
constexpr unsigned kGlancesPerNotify = 2;
constexpr unsigned kChecksPerMillisecond = 20;

// Never reused, not even after a new power-on, so that a stale event is always noticed.
uintptr_t lastEventId = 0;

}  // namespace

Events::Events(efi::BootServices& boot) {
    boot.RaiseTpl = Thunk<&Events::RaiseTpl>::Service;
    boot.RestoreTpl = Thunk<&Events::RestoreTpl>::Service;
    boot.CreateEvent = Thunk<&Events::CreateEvent>::Service;
    boot.CreateEventEx = Thunk<&Events::CreateEventEx>::Service;
    boot.CloseEvent = Thunk<&Events::CloseEvent>::Service;
    boot.SignalEvent = Thunk<&Events::SignalEvent>::Service;
    boot.SetTimer = Thunk<&Events::SetTimer>::Service;
    boot.CheckEvent = Thunk<&Events::CheckEvent>::Service;
    boot.WaitForEvent = Thunk<&Events::WaitForEvent>::Service;
}

// With a timer due at 30 and a period of 30, Advance(100) from 0 signals at 30, 60 and 90, leaves
// it due at 120 and ends at 100.
void Events::Advance(uint64_t units) {
    const uint64_t end = now_ + units;
    while (Record* timer = NextTimer(end)) {
        now_ = std::max(now_, *timer->due);
        // The timer is rearmed before the signal, so that a notify function can cancel, change or
        // close it without that being overwritten afterwards.
        timer->due = timer->period != 0 ? std::optional(now_ + timer->period) : std::nullopt;
        SignalEvent(timer->id);
    }
    // A notify function may itself have moved the clock past end; the maximum keeps time from
    // running backwards.
    now_ = std::max(now_, end);
}

Events::Record* Events::NextTimer(uint64_t limit) {
    Record* next = nullptr;
    for (Record& record : events_) {
        // The strict comparison lets the event created first win when two are due at the same
        // time.
        if (record.due && *record.due <= limit && (!next || *record.due < *next->due)) next = &record;
    }
    return next;
}

bool Events::IsGlanceFromNotify() {
    if (glancesLeft_ == 0) return false;
    --glancesLeft_;
    return true;
}

// Queued records stay in pending_ and get their turn at the next Dispatch().
void Events::Unwind() {
    tpl_ = efi::Tpl::Application;
    glancesLeft_ = 0;
}

efi::Tpl Events::RaiseTpl(efi::Tpl tpl) {
    if (tpl < tpl_) Fail("RaiseTpl to a lower level");
    return std::exchange(tpl_, tpl);
}

void Events::RestoreTpl(efi::Tpl tpl) {
    if (tpl > tpl_) Fail("RestoreTpl to a higher level");
    tpl_ = tpl;
    // Notifies queued while the level was raised may be allowed to run now.
    Dispatch();
}

void Events::Dispatch() {
    for (;;) {
        // max_element returns the first of equal elements, so records of one level run in the
        // order they were queued.
        const auto next = std::max_element(pending_.begin(), pending_.end(),
                                           [](const Record* a, const Record* b) { return a->tpl < b->tpl; });
        if (next == pending_.end() || (*next)->tpl <= tpl_) return;
        Record& record = **next;
        // The record leaves the queue and its signal is cleared before the call, so that the
        // notify function can signal its own event again. It may also close the event, so record
        // must not be used after the call. The next pass searches afresh because the queue may
        // have changed.
        pending_.erase(next);
        const bool isSignal = (record.type & efi::kEventNotifySignal) != 0;
        if (isSignal) record.signalled = false;
        const ScopedValue level(tpl_, record.tpl);
        const ScopedValue glances(glancesLeft_, isSignal ? kGlancesPerNotify : 0);
        record.notify(record.id, record.context);
    }
}

Status Events::CreateEvent(uint32_t type, efi::Tpl tpl, efi::EventNotify notify, void* context, efi::Event* event) {
    return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

Status Events::CreateEventEx(uint32_t type, efi::Tpl tpl, efi::EventNotify notify, void* context, const Guid* group,
                             efi::Event* event) {
    constexpr uint32_t kNotifyKinds = efi::kEventNotifyWait | efi::kEventNotifySignal;
    const uint32_t kind = type & kNotifyKinds;
    if (!event || kind == kNotifyKinds) return Status::InvalidParameter;
    // The function and the level matter only for events that notify; a plain event or timer may
    // pass anything here.
    if (kind != 0 && (!notify || tpl <= efi::Tpl::Application || tpl >= efi::Tpl::HighLevel))
        return Status::InvalidParameter;
    if (type == efi::kEventSignalExitBootServices) group = &efi::kExitBootServicesEventGroup;

    Record& record = events_.emplace_back();
    record.id = *event = reinterpret_cast<efi::Event>(++lastEventId);
    record.type = type;
    record.tpl = tpl;
    record.notify = notify;
    record.context = context;
    if (group) record.group = *group;
    return Status::Success;
}

Events::Record* Events::Find(efi::Event event) {
    const auto found = std::find_if(events_.begin(), events_.end(), [&](const Record& r) { return r.id == event; });
    return found == events_.end() ? nullptr : &*found;
}

Events::Record& Events::Get(efi::Event event) {
    Record* record = Find(event);
    if (!record) Fail("use of an event that is closed or was never created");
    return *record;
}

Status Events::CloseEvent(efi::Event event) {
    Record* record = Find(event);
    if (!record) return Status::InvalidParameter;
    // The queue holds a pointer to the record, which would dangle once the list entry is gone.
    std::erase(pending_, record);
    events_.remove_if([&](const Record& other) { return other.id == event; });
    return Status::Success;
}

void Events::Queue(Record& record) {
    if (std::find(pending_.begin(), pending_.end(), &record) == pending_.end()) pending_.push_back(&record);
}

Status Events::SignalEvent(efi::Event event) {
    if (!event) return Status::InvalidParameter;
    Record& record = Get(event);
    // A second signal before the first is consumed has no effect. An event without a signal notify
    // just stays signalled until TakeSignal() takes it.
    if (std::exchange(record.signalled, true) || (record.type & efi::kEventNotifySignal) == 0) return Status::Success;
    if (record.group) {
        SignalGroup(Guid(*record.group));
    } else {
        Queue(record);
        Dispatch();
    }
    return Status::Success;
}

void Events::SignalGroup(const Guid& group) {
    // The real firmware also notifies the newest member first.
    for (auto record = events_.rbegin(); record != events_.rend(); ++record) {
        // All members are queued before the first one runs, so Dispatch() can order the whole
        // group by level, and newest first within a level.
        if (record->group == group && (record->type & efi::kEventNotifySignal) != 0) Queue(*record);
    }
    Dispatch();
}

Status Events::SetTimer(efi::Event event, efi::TimerDelay type, uint64_t time) {
    if (!event) return Status::InvalidParameter;
    Record& record = Get(event);
    if ((record.type & efi::kEventTimer) == 0) return Status::InvalidParameter;
    if (type == efi::TimerDelay::Periodic && time == 0) time = kTimerTick;
    record.period = type == efi::TimerDelay::Periodic ? time : 0;
    record.due = type == efi::TimerDelay::Cancel ? std::nullopt : std::optional(now_ + time);
    // A delay of 0 is due at once, so the event is signalled before SetTimer() returns. After a
    // cancel, due is empty and never equals the current time.
    if (record.due == now_) Advance(0);
    return Status::Success;
}

Status Events::TakeSignal(efi::Event event) {
    if (!event) return Status::InvalidParameter;
    Record& record = Get(event);
    if ((record.type & efi::kEventNotifySignal) != 0) return Status::InvalidParameter;
    // A wait notify runs when somebody asks about the event, which gives it the chance to signal
    // the event just before the check below.
    if (!record.signalled && (record.type & efi::kEventNotifyWait) != 0) {
        Queue(record);
        Dispatch();
    }
    // The record is looked up again because the notify function may have closed the event; Get()
    // then ends the test instead of a freed record being read.
    return std::exchange(Get(event).signalled, false) ? Status::Success : Status::NotReady;
}

Status Events::CheckEvent(efi::Event event) {
    const Status status = TakeSignal(event);
    // Only an unsuccessful check is reported to the program below, since the clock would otherwise
    // stand still for code that polls in a loop.
    if (status != Status::NotReady) return status;
    if (Current().keyboard.IsKeyEvent(event)) {
        Current().program.FoundNoInput();
    } else {
        Current().program.Spin(kChecksPerMillisecond);
    }
    return status;
}

Status Events::WaitForEvent(size_t count, efi::Event* events, size_t* index) {
    if (tpl_ != efi::Tpl::Application) return Status::Unsupported;
    if (count == 0 || !events) return Status::InvalidParameter;
    for (;;) {
        bool wantsKey = false;
        for (size_t i = 0; i < count; ++i) {
            wantsKey |= Current().keyboard.IsKeyEvent(events[i]);
            const Status status = TakeSignal(events[i]);
            if (status == Status::NotReady) continue;
            // The index is also set when TakeSignal() rejects an event, and so tells the caller
            // which one was invalid.
            if (index) *index = i;
            return status;
        }
        // Reached only after a full pass found nothing signalled. One key event among those waited
        // for is enough to treat the wait as one for input.
        if (wantsKey) {
            Current().program.FoundNoInput();
        } else {
            Current().program.Sleep(efi::kTimerUnitsPerMillisecond);
        }
    }
}

}  // namespace ovani::fake
