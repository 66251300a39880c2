#include "gui/core/widget_timer.h"

#include "gui/core/application.h"
#include "gui/view/view.h"

namespace ovani {

CWidgetTimerTable& GetWidgetTimerTable() {
    static auto* const table = new CWidgetTimerTable;
    return *table;
}

bool CWidgetTimer::StartViewTimer(CView* view, int ticks, uint32_t id) {
    Stop();
    view_ = view;
    needsView_ = true;
    id_ = id;
    CWidgetTimerTable& table = GetWidgetTimerTable();
    return running_ = table.Add(table.viewTimers_, *this, ticks);
}

bool CWidgetTimer::StartCallbackTimer(int ticks, std::function<void()> callback, CView* view) {
    Stop();
    view_ = view;
    needsView_ = view != nullptr;
    callback_ = std::move(callback);
    CWidgetTimerTable& table = GetWidgetTimerTable();
    return running_ = table.Add(table.callbackTimers_, *this, ticks);
}

void CWidgetTimer::Stop() {
    if (std::exchange(running_, false)) GetWidgetTimerTable().Remove(*this);
    callback_ = nullptr;
}

void CWidgetTimer::Fire() {
    if (needsView_ && !view_) return;
    if (!callback_) return view_->TimerEvent(id_);
    const ViewGuard guard(view_);
    const auto callback = callback_;  // it may destroy this timer
    callback();
}

// The table ticks only while it has timers, so that the time between two runs of setup is not caught up on.
bool CWidgetTimerTable::Add(Entries& entries, CWidgetTimer& timer, int ticks) {
    if (ticks <= 0) return false;
    for (Entry& entry : entries) {
        if (entry.timer) continue;
        entry = {.timer = &timer, .period = ticks, .remaining = ticks};
        if (timerCount_++ == 0) GetGuiApplication().AddPeriodicTimer(this, kTickMilliseconds);
        return true;
    }
    return false;
}

void CWidgetTimerTable::Remove(const CWidgetTimer& timer) {
    for (Entries* entries : {&viewTimers_, &callbackTimers_}) {
        for (Entry& entry : *entries) {
            if (entry.timer == &timer) entry = {};
        }
    }
    if (--timerCount_ == 0) GetGuiApplication().RemovePeriodicTimer(this);
}

void CWidgetTimerTable::OnPeriod() {
    for (Entries* entries : {&viewTimers_, &callbackTimers_}) {
        for (Entry& entry : *entries) {
            if (!entry.timer || entry.firing || --entry.remaining > 0) continue;
            entry.remaining = entry.period;
            entry.firing = true;
            entry.timer->Fire();
            entry.firing = false;
        }
    }
}

}  // namespace ovani
