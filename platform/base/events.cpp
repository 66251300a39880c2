#include "platform/base/events.h"

#include <algorithm>

#include "platform/base/services.h"

namespace ovani {

struct Event::State {
    efi::Event event = nullptr;
    void* registration = nullptr;
    Notify notify;

    ~State() {
        if (event) Boot().CloseEvent(event);
    }

    static void Run(efi::Event, void* context) {
        const Notify notify = static_cast<State*>(context)->notify;  // a copy survives the closing of the event
        notify();
    }
};

Event::Event() = default;
Event::Event(Event&& other) noexcept = default;
Event& Event::operator=(Event&& other) noexcept = default;
Event::~Event() = default;

Event Event::Create(uint32_t type, efi::Tpl tpl, Notify notify, const Guid* group) {
    auto state = std::make_unique<State>();
    state->notify = std::move(notify);
    const efi::EventNotify run = state->notify ? State::Run : nullptr;
    const Status status = group ? Boot().CreateEventEx(type, tpl, run, state.get(), group, &state->event)
                                : Boot().CreateEvent(type, tpl, run, state.get(), &state->event);
    Event event;
    if (Succeeded(status)) event.state_ = std::move(state);
    return event;
}

Event Event::Polled() { return Create(efi::kEventTimer, efi::Tpl::Callback, nullptr, nullptr); }

Event Event::Notifying(Notify notify, efi::Tpl tpl) {
    return Create(efi::kEventTimer | efi::kEventNotifySignal, tpl, std::move(notify), nullptr);
}

Event Event::InGroup(const Guid& group, Notify notify, efi::Tpl tpl) {
    return Create(efi::kEventNotifySignal, tpl, std::move(notify), &group);
}

Event Event::OnProtocol(const Guid& protocol, Notify notify, efi::Tpl tpl) {
    Event event = Create(efi::kEventNotifySignal, tpl, std::move(notify), nullptr);
    if (event && Failed(Boot().RegisterProtocolNotify(&protocol, event.Get(), &event.state_->registration)))
        event.Close();
    return event;
}

Event Event::After(uint64_t milliseconds) {
    Event event = Polled();
    event.StartOnce(milliseconds);
    return event;
}

efi::Event Event::Get() const { return state_ ? state_->event : nullptr; }

Status Event::StartOnce(uint64_t milliseconds) {
    if (!state_) return Status::NotStarted;
    return Boot().SetTimer(Get(), efi::TimerDelay::Relative, milliseconds * efi::kTimerUnitsPerMillisecond);
}

Status Event::StartPeriodic(uint64_t milliseconds) {
    if (!state_) return Status::NotStarted;
    return Boot().SetTimer(Get(), efi::TimerDelay::Periodic, milliseconds * efi::kTimerUnitsPerMillisecond);
}

void Event::Cancel() {
    if (state_) Boot().SetTimer(Get(), efi::TimerDelay::Cancel, 0);
}

void Event::Signal() {
    if (state_) Boot().SignalEvent(Get());
}

bool Event::Check() { return state_ && Boot().CheckEvent(Get()) == Status::Success; }

efi::Handle Event::NextNewHandle() {
    if (!state_ || !state_->registration) return nullptr;
    efi::Handle handle = nullptr;
    size_t size = sizeof handle;
    const Status status =
        Boot().LocateHandle(efi::LocateSearchType::ByRegisterNotify, nullptr, state_->registration, &size, &handle);
    return Succeeded(status) ? handle : nullptr;
}

void Event::Close() { state_.reset(); }

void SignalEventGroup(const Guid& group) {
    Event::InGroup(group, [] {}).Signal();
}

efi::Tpl CurrentTpl() {
    const efi::Tpl current = Boot().RaiseTpl(efi::Tpl::HighLevel);
    Boot().RestoreTpl(current);
    return current;
}

RaisedTpl::RaisedTpl(efi::Tpl tpl) : previous_(Boot().RaiseTpl(std::max(tpl, CurrentTpl()))) {}

RaisedTpl::~RaisedTpl() { Boot().RestoreTpl(previous_); }

ApplicationTpl::ApplicationTpl() : previous_(Boot().RaiseTpl(efi::Tpl::HighLevel)) {
    Boot().RestoreTpl(efi::Tpl::Application);
}

ApplicationTpl::~ApplicationTpl() {
    Boot().RaiseTpl(efi::Tpl::HighLevel);
    Boot().RestoreTpl(previous_);
}

}  // namespace ovani
