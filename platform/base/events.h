// Owners of UEFI events and of a raised task priority.
#pragma once

#include <functional>
#include <memory>

#include "platform/uefi/types.h"

namespace ovani {

/// An event that is closed exactly once. An empty one, which is also what a failed creation gives, does nothing.
/// A notify function may close its own event.
class Event {
public:
    using Notify = std::function<void()>;

    /// An event to poll with `Check`, signalled by a driver or by its own timer.
    static Event Polled();
    /// An event whose signal, by a driver or by its own timer, runs `notify`.
    static Event Notifying(Notify notify, efi::Tpl tpl = efi::Tpl::Callback);
    /// Runs `notify` whenever the group is signalled.
    static Event InGroup(const Guid& group, Notify notify, efi::Tpl tpl = efi::Tpl::Callback);
    /// Runs `notify` whenever the protocol is installed from now on.
    static Event OnProtocol(const Guid& protocol, Notify notify, efi::Tpl tpl = efi::Tpl::Callback);
    /// A polled event that fires once, after this time.
    static Event After(uint64_t milliseconds);

    Event();
    Event(Event&& other) noexcept;
    Event& operator=(Event&& other) noexcept;
    ~Event();

    explicit operator bool() const { return state_ != nullptr; }
    efi::Event Get() const;

    Status StartOnce(uint64_t milliseconds);
    Status StartPeriodic(uint64_t milliseconds);
    void Cancel();
    void Signal();
    /// Whether a polled event was signalled; clears it.
    bool Check();
    /// For `OnProtocol`: the next handle that received the protocol, or null.
    efi::Handle NextNewHandle();
    void Close();

private:
    struct State;
    static Event Create(uint32_t type, efi::Tpl tpl, Notify notify, const Guid* group);

    std::unique_ptr<State> state_;
};

/// Signals every event of a group.
void SignalEventGroup(const Guid& group);

efi::Tpl CurrentTpl();

/// Runs a scope at no less than the given priority.
class RaisedTpl {
public:
    explicit RaisedTpl(efi::Tpl tpl);
    RaisedTpl(const RaisedTpl&) = delete;
    RaisedTpl& operator=(const RaisedTpl&) = delete;
    ~RaisedTpl();

private:
    efi::Tpl previous_;
};

/// Runs a scope at the application priority, whatever the caller's is.
class ApplicationTpl {
public:
    ApplicationTpl();
    ApplicationTpl(const ApplicationTpl&) = delete;
    ApplicationTpl& operator=(const ApplicationTpl&) = delete;
    ~ApplicationTpl();

private:
    efi::Tpl previous_;
};

}  // namespace ovani
