// Repeating timers for widgets and pages, counted in ticks of 100 ms and fired from the event loops.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "gui/core/listeners.h"
#include "gui/view/weak_view.h"

namespace ovani {

// A member of whoever uses it; destroying it stops it. A timer does not fire again while its handler is still running,
// say in a modal loop. The handler may stop, restart or destroy any timer.
class CWidgetTimer {
public:
    CWidgetTimer() = default;
    CWidgetTimer(const CWidgetTimer&) = delete;
    CWidgetTimer& operator=(const CWidgetTimer&) = delete;
    ~CWidgetTimer() { Stop(); }

    // Both restart a running timer. They fail when the table is full or `ticks` is not positive.

    // Calls OnTimer(id) of the view's owner, for as long as the view exists.
    bool StartViewTimer(CView* view, int ticks, uint32_t id = 0);
    // A widget passes its view: that is kept alive during the call, and the calls end when it leaves the tree.
    bool StartCallbackTimer(int ticks, std::function<void()> callback, CView* view = nullptr);

    // Points a view timer at another view without disturbing its countdown.
    void SetView(CView* view) { view_ = view; }
    void Stop();
    bool IsRunning() const { return running_; }

private:
    friend class CWidgetTimerTable;

    void Fire();

    std::function<void()> callback_;
    WeakView view_;
    uint32_t id_ = 0;
    bool needsView_ = false;
    bool running_ = false;
};

class CWidgetTimerTable final : public PeriodicTimer {
public:
    static constexpr uint32_t kTickMilliseconds = 100;
    static constexpr size_t kTimersOfEachKind = 64;

    void OnPeriod() override;

private:
    friend class CWidgetTimer;

    struct Entry {
        CWidgetTimer* timer = nullptr;
        int period = 0;
        int remaining = 0;
        bool firing = false;
    };
    using Entries = std::array<Entry, kTimersOfEachKind>;

    bool Add(Entries& entries, CWidgetTimer& timer, int ticks);
    void Remove(const CWidgetTimer& timer);

    Entries viewTimers_{};
    Entries callbackTimers_{};
    int timerCount_ = 0;
};

CWidgetTimerTable& GetWidgetTimerTable();

}  // namespace ovani
