// The single-threaded heart of the graphical layer: the input devices, those who listen to them, and the event loops.
// Each pass of a loop draws, animates, reads at most one key and one pointer report, and runs timers and deferred work.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/core/key_input.h"
#include "gui/core/listeners.h"
#include "include/engine_action.h"
#include "include/key_record.h"
#include "platform/uefi/types.h"

namespace ovani {

class CView;

// What the toolkit needs of the program above it.
class GuiHost {
public:
    virtual EngineAction MapKeyToAction(const KeyRecord& key) = 0;

    // These run once in every pass of the main loop, in this order, and never under a modal dialog.
    virtual void RunPendingPageSwitch() = 0;
    virtual void ApplyFormsetChanges() = 0;

protected:
    ~GuiHost() = default;
};

// A position in screen pixels, and the buttons that are down.
struct PointerState {
    int x = 0;
    int y = 0;
    bool primary = false;
    bool secondary = false;
    bool third = false;
    bool scrollUp = false;
    bool scrollDown = false;
};

class PointerSource {
public:
    // Fails when there is nothing new to report.
    virtual Status GetState(PointerState& state) = 0;
    // Called once in every pass of the main loop.
    virtual void Idle() = 0;

protected:
    ~PointerSource() = default;
};

class CGuiApplication {
public:
    // Both may be null. Without a host, keys are read and dropped.
    void SetHost(GuiHost* host) { host_ = host; }
    void SetPointerDevice(PointerSource* device);

    // Runs until the end of the pass in which Quit is called.
    void RunMainLoop();
    void Quit() { quit_ = true; }
    bool IsQuitting() const { return quit_; }

    // Runs until the end of the pass in which EndModalLoop is called. Modal loops nest; the innermost one ends.
    void RunModalLoop();
    void EndModalLoop() { modalDone_ = true; }
    // One pass of a modal loop, which lets a long operation show its progress.
    void RunSinglePass();
    // One pass of the main loop.
    void RunMainPass();
    // Draws what has changed and takes no input, for work during which nothing on the screen may act.
    void RunDrawingPass();

    // The key that is being dispatched, or was last.
    const KeyRecord& CurrentKey() const { return currentKey_; }
    bool HasKeyCodeInput() const { return keyInput_.HasKeyCodeInput(); }
    // The key being read looks held down: it did not come among keys typed together, and keys wait behind it that are
    // all the same key again. A paste or a fast typist gives others among them. A listener may ask while it decides
    // whether to keep the keys behind.
    bool CurrentKeyIsHeld();
    // Makes `key` the current key and hands its action to the key listeners.
    void DispatchKey(const KeyRecord& key);

    int PointerX() const { return pointerX_; }
    int PointerY() const { return pointerY_; }
    bool IsPrimaryDown() const { return primaryDown_; }
    // Keeps the press that opened a dialog from being released into it.
    void ClearPrimaryDown() { primaryDown_ = false; }
    // Ends a press without a click, and with it every drag.
    void CancelPointerCapture();
    // The hovered view is forgotten without being told.
    void ResetPointerHover();

    // Shorthands for the focus chain.
    void AddFocusableView(CView* view, bool enabled);
    void SetFocusedView(CView* view);
    void FocusFirstView();
    void ClearFocusableViews();

    // Adding fails when the table is full. A listener may remove itself, or any other, while it is being called.
    bool AddKeyListener(KeyListener* listener);
    void RemoveKeyListener(const KeyListener* listener);
    bool AddPointerListener(PointerListener* listener);
    void RemovePointerListener(const PointerListener* listener);

    bool RegisterFrameHandler(FrameHandler* handler, FramePhase phase);
    void UnregisterFrameHandler(const FrameHandler* handler);
    // The next pass runs the handlers of that phase, once.
    void RequestFrame(FramePhase phase) { framePending_[static_cast<size_t>(phase)] = true; }
    bool IsFramePending(FramePhase phase) const { return framePending_[static_cast<size_t>(phase)]; }
    void RunFrameHandlers(FramePhase phase);

    // A timer that fell behind fires once for every period that it missed, and keeps its phase.
    bool AddPeriodicTimer(PeriodicTimer* timer, uint32_t periodMilliseconds);
    void RemovePeriodicTimer(const PeriodicTimer* timer);

private:
    struct FrameHandlerEntry {
        FrameHandler* handler = nullptr;
        FramePhase phase = FramePhase::Paint;
    };
    struct PeriodicTimerEntry {
        PeriodicTimer* timer = nullptr;
        uint32_t period = 0;
        uint64_t last = 0;
    };

    void RunModalPass();
    void RunFramesAndInput();
    bool RunPendingFrame(FramePhase phase);
    void PollKey();
    bool ListenerKeepsKeysBehind(EngineAction action) const;
    std::optional<EngineAction> MakeCurrentKey(const KeyRecord& key);
    void TellKeyListeners(EngineAction action);
    void PollPointer();
    void ReportButtons(const PointerState& state);
    void TellPointerListeners(void (PointerListener::*operation)(int, int));
    void RunPeriodicTimers();

    GuiHost* host_ = nullptr;
    bool quit_ = false;
    bool modalDone_ = false;

    KeyInput keyInput_;
    KeyRecord currentKey_{};
    bool currentKeyCameAlone_ = true;
    bool keptKeysBehind_ = false;

    PointerSource* pointerDevice_ = nullptr;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool primaryDown_ = false;
    bool secondaryDown_ = false;

    std::array<bool, kFramePhaseCount> framePending_{};
    std::array<KeyListener*, 5> keyListeners_{};
    std::array<PointerListener*, 5> pointerListeners_{};
    std::array<FrameHandlerEntry, 10> frameHandlers_{};
    std::array<PeriodicTimerEntry, 20> periodicTimers_{};
};

CGuiApplication& GetGuiApplication();

}  // namespace ovani
