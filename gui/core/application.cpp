#include "gui/core/application.h"

#include <algorithm>

#include "gui/core/clock.h"
#include "gui/core/focus_chain.h"
#include "gui/core/pointer_dispatcher.h"
#include "gui/core/screen.h"
#include "gui/core/updatable.h"
#include "gui/view/view.h"
#include "platform/base/scope.h"

namespace ovani {
namespace {

// A pass with nothing to paint clears a surface of this size instead, which keeps idle polling from running flat out.
constexpr int kIdleSurfaceSide = 200;

template <typename Listener, size_t N>
bool TakeSlot(std::array<Listener*, N>& slots, Listener* listener) {
    auto slot = std::find(slots.begin(), slots.end(), listener);
    if (slot == slots.end()) slot = std::find(slots.begin(), slots.end(), nullptr);
    if (slot == slots.end()) return false;
    *slot = listener;
    return true;
}

template <typename Listener, size_t N>
void FreeSlot(std::array<Listener*, N>& slots, const Listener* listener) {
    for (Listener*& slot : slots) {
        if (slot == listener) slot = nullptr;
    }
}

}  // namespace

CGuiApplication& GetGuiApplication() {
    static auto* const application = new CGuiApplication;
    return *application;
}

// The loops.

void CGuiApplication::RunMainLoop() {
    const ScopedValue nested(quit_, false);
    while (!quit_) RunMainPass();
}

void CGuiApplication::RunMainPass() {
    RunFramesAndInput();
    if (host_) host_->RunPendingPageSwitch();
    if (host_) host_->ApplyFormsetChanges();
    ProcessUpdateList();
    if (pointerDevice_) pointerDevice_->Idle();
}

void CGuiApplication::RunModalLoop() {
    const ScopedValue nested(modalDone_, false);
    while (!modalDone_) RunModalPass();
}

void CGuiApplication::RunSinglePass() {
    const ScopedValue nested(modalDone_, false);
    RunModalPass();
}

void CGuiApplication::RunDrawingPass() {
    ProcessUpdateList();
    RunPendingFrame(FramePhase::Paint);
    RunPendingFrame(FramePhase::Present);
}

void CGuiApplication::RunModalPass() {
    RunFramesAndInput();
    ProcessUpdateList();
}

void CGuiApplication::RunFramesAndInput() {
    if (!RunPendingFrame(FramePhase::Paint)) kit2d::Bitmap(kIdleSurfaceSide, kIdleSurfaceSide).Reset();
    RunPendingFrame(FramePhase::Present);
    RunPendingFrame(FramePhase::Animate);
    PollKey();
    PollPointer();
    RunPeriodicTimers();
}

// Frames.

bool CGuiApplication::RegisterFrameHandler(FrameHandler* handler, FramePhase phase) {
    for (FrameHandlerEntry& entry : frameHandlers_) {
        if (entry.handler) continue;
        entry = {handler, phase};
        return true;
    }
    return false;
}

void CGuiApplication::UnregisterFrameHandler(const FrameHandler* handler) {
    for (FrameHandlerEntry& entry : frameHandlers_) {
        if (entry.handler == handler) entry = {};
    }
}

bool CGuiApplication::RunPendingFrame(FramePhase phase) {
    if (!std::exchange(framePending_[static_cast<size_t>(phase)], false)) return false;
    RunFrameHandlers(phase);
    return true;
}

void CGuiApplication::RunFrameHandlers(FramePhase phase) {
    for (const FrameHandlerEntry& entry : frameHandlers_) {
        if (entry.handler && entry.phase == phase) entry.handler->OnFrame(phase);
    }
}

// Keys.

bool CGuiApplication::AddKeyListener(KeyListener* listener) { return TakeSlot(keyListeners_, listener); }
void CGuiApplication::RemoveKeyListener(const KeyListener* listener) { FreeSlot(keyListeners_, listener); }

// Keys queued behind the one read are dropped, so that a held key stops when it is let go, but not behind a key that is
// typed into a field: every character of a fast typist or of a paste must arrive there. The first queued key that
// leaves the field is still acted on, and what is queued behind it is dropped.
void CGuiApplication::PollKey() {
    const auto key = keyInput_.Read();
    // A key read in the pass straight after one whose followers were kept is taken to be one of them.
    currentKeyCameAlone_ = !std::exchange(keptKeysBehind_, false);
    if (!key) return;
    const std::optional<EngineAction> action = MakeCurrentKey(*key);
    keptKeysBehind_ = action && ListenerKeepsKeysBehind(*action);
    if (!keptKeysBehind_) keyInput_.DropQueued();
    if (action) TellKeyListeners(*action);
}

bool CGuiApplication::CurrentKeyIsHeld() { return currentKeyCameAlone_ && keyInput_.OnlyRepeatsQueued(currentKey_); }

bool CGuiApplication::ListenerKeepsKeysBehind(EngineAction action) const {
    return std::any_of(keyListeners_.begin(), keyListeners_.end(),
                       [action](const KeyListener* listener) { return listener && listener->KeepsKeysBehind(action); });
}

void CGuiApplication::DispatchKey(const KeyRecord& key) {
    if (const auto action = MakeCurrentKey(key)) TellKeyListeners(*action);
}

// Without a host a key means nothing.
std::optional<EngineAction> CGuiApplication::MakeCurrentKey(const KeyRecord& key) {
    currentKey_ = key;
    if (!host_) return std::nullopt;
    return host_->MapKeyToAction(KeyRecord(key));
}

void CGuiApplication::TellKeyListeners(EngineAction action) {
    for (KeyListener* listener : keyListeners_) {
        if (listener) listener->OnAction(action);
    }
}

void CGuiApplication::AddFocusableView(CView* view, bool enabled) { GetFocusChain().AddOrUpdate(view, enabled); }
void CGuiApplication::SetFocusedView(CView* view) { GetFocusChain().SetFocus(view); }
void CGuiApplication::FocusFirstView() { GetFocusChain().FocusFirst(); }
void CGuiApplication::ClearFocusableViews() { GetFocusChain().Clear(); }

// The pointer.

bool CGuiApplication::AddPointerListener(PointerListener* listener) { return TakeSlot(pointerListeners_, listener); }
void CGuiApplication::RemovePointerListener(const PointerListener* listener) { FreeSlot(pointerListeners_, listener); }

void CGuiApplication::SetPointerDevice(PointerSource* device) {
    pointerDevice_ = device;
    primaryDown_ = secondaryDown_ = false;
}

void CGuiApplication::PollPointer() {
    PointerState state;
    if (!pointerDevice_ || Failed(pointerDevice_->GetState(state))) return;
    if (state.scrollUp || state.scrollDown) {
        KeyRecord key = currentKey_;
        key.scanCode = state.scrollUp ? efi::kScanUp : efi::kScanDown;
        key.unicodeChar = 0;
        return DispatchKey(key);
    }
    pointerX_ = state.x;
    pointerY_ = state.y;
    if (CView* cursor = GetScreen().GetCursorView()) cursor->SetPosition(pointerX_, pointerY_);
    ReportButtons(state);
}

// One button counts at a time. The new state is stored first, because a listener may run a modal loop.
void CGuiApplication::ReportButtons(const PointerState& state) {
    const bool wasPrimary = std::exchange(primaryDown_, state.primary);
    const bool wasSecondary = std::exchange(secondaryDown_, state.secondary && !state.primary);

    if (state.primary) {
        TellPointerListeners(wasPrimary ? &PointerListener::OnPointerMove : &PointerListener::OnPrimaryDown);
    } else if (state.secondary) {
        TellPointerListeners(wasSecondary ? &PointerListener::OnPointerMove : &PointerListener::OnSecondaryDown);
    } else if (state.third) {
        TellPointerListeners(&PointerListener::OnThirdButton);
    }
    if (wasPrimary && !state.primary) TellPointerListeners(&PointerListener::OnPrimaryUp);
    if (wasSecondary && (state.primary || !state.secondary)) TellPointerListeners(&PointerListener::OnSecondaryUp);
    if (!state.primary && !state.secondary && !state.third) TellPointerListeners(&PointerListener::OnPointerMove);
}

void CGuiApplication::TellPointerListeners(void (PointerListener::*operation)(int, int)) {
    for (PointerListener* listener : pointerListeners_) {
        if (listener) (listener->*operation)(pointerX_, pointerY_);
    }
}

void CGuiApplication::CancelPointerCapture() {
    GetPointerDispatcher().CancelCapture();
    for (PointerListener*& slot : pointerListeners_) {
        if (slot && slot != &GetPointerDispatcher()) std::exchange(slot, nullptr)->OnPrimaryUp(pointerX_, pointerY_);
    }
}

void CGuiApplication::ResetPointerHover() { GetPointerDispatcher().ForgetHover(); }

// Timers.

bool CGuiApplication::AddPeriodicTimer(PeriodicTimer* timer, uint32_t periodMilliseconds) {
    if (periodMilliseconds == 0) return false;
    for (PeriodicTimerEntry& entry : periodicTimers_) {
        if (entry.timer) continue;
        entry = {timer, periodMilliseconds, NowMilliseconds()};
        return true;
    }
    return false;
}

void CGuiApplication::RemovePeriodicTimer(const PeriodicTimer* timer) {
    for (PeriodicTimerEntry& entry : periodicTimers_) {
        if (entry.timer == timer) entry = {};
    }
}

// A period is used up before its call, so that a modal loop inside the call does not fire it a second time.
void CGuiApplication::RunPeriodicTimers() {
    const uint64_t now = NowMilliseconds();
    for (PeriodicTimerEntry& entry : periodicTimers_) {
        while (entry.timer && entry.last + entry.period <= now) {
            entry.last += entry.period;
            entry.timer->OnPeriod();
        }
    }
}

}  // namespace ovani
