// Events, task priorities and timers, on a clock that moves only when it is told to.
#pragma once

#include <deque>
#include <list>
#include <optional>

#include "platform/uefi/boot_services.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class Events : public ServiceProvider<Events> {
public:
    explicit Events(efi::BootServices& boot);

    /// Time since power-on in the timers' unit of 100 ns.
    uint64_t Now() const { return now_; }
    /// Moves the clock, stopping at each timer that falls due to signal it.
    void Advance(uint64_t units);

    efi::Tpl Tpl() const { return tpl_; }
    size_t OpenCount() const { return events_.size(); }
    bool IsOpen(efi::Event event) { return Find(event) != nullptr; }
    /// Whether a notify function of a signal is running and has asked this only a few times: such a function looks
    /// at the keyboard, it does not wait for it.
    bool IsGlanceFromNotify();
    /// Back to the application level, after the running code was abandoned.
    void Unwind();

    Status SignalEvent(efi::Event event);
    void SignalGroup(const Guid& group);
    efi::Tpl RaiseTpl(efi::Tpl tpl);
    void RestoreTpl(efi::Tpl tpl);

private:
    struct Record {
        efi::Event id = nullptr;
        uint32_t type = 0;
        efi::Tpl tpl = efi::Tpl::Application;
        efi::EventNotify notify = nullptr;
        void* context = nullptr;
        std::optional<Guid> group;
        bool signalled = false;
        std::optional<uint64_t> due;
        uint64_t period = 0;
    };

    Status CreateEvent(uint32_t type, efi::Tpl tpl, efi::EventNotify notify, void* context, efi::Event* event);
    Status CreateEventEx(uint32_t type, efi::Tpl tpl, efi::EventNotify notify, void* context, const Guid* group,
                         efi::Event* event);
    Status CloseEvent(efi::Event event);
    Status SetTimer(efi::Event event, efi::TimerDelay type, uint64_t time);
    Status CheckEvent(efi::Event event);
    Status WaitForEvent(size_t count, efi::Event* events, size_t* index);

    Record* Find(efi::Event event);
    Record& Get(efi::Event event);
    Record* NextTimer(uint64_t limit);
    Status TakeSignal(efi::Event event);
    void Queue(Record& record);
    void Dispatch();

    std::list<Record> events_;
    std::deque<Record*> pending_;
    efi::Tpl tpl_ = efi::Tpl::Application;
    uint64_t now_ = 0;
    unsigned glancesLeft_ = 0;
};

}  // namespace ovani::fake
