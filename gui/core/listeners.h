// The interfaces through which the event loops call out. Objects register with CGuiApplication, and must remove
// themselves before they are destroyed.
#pragma once

#include <cstddef>

#include "include/engine_action.h"

namespace ovani {

class KeyListener {
public:
    virtual void OnAction(EngineAction action) = 0;
    // Asked before `action` is handed out, with its key current. When a listener says so, the keys queued behind that
    // key are kept for the passes that follow, in order; otherwise they are dropped.
    virtual bool KeepsKeysBehind(EngineAction /*action*/) const { return false; }

protected:
    ~KeyListener() = default;
};

// Positions are screen coordinates.
class PointerListener {
public:
    virtual void OnPointerMove(int /*x*/, int /*y*/) {}
    virtual void OnPrimaryDown(int /*x*/, int /*y*/) {}
    virtual void OnPrimaryUp(int /*x*/, int /*y*/) {}
    virtual void OnSecondaryDown(int /*x*/, int /*y*/) {}
    virtual void OnSecondaryUp(int /*x*/, int /*y*/) {}
    virtual void OnThirdButton(int /*x*/, int /*y*/) {}

protected:
    ~PointerListener() = default;
};

// In the order in which a pass runs them.
enum class FramePhase { Paint, Present, Animate };
inline constexpr size_t kFramePhaseCount = 3;

class FrameHandler {
public:
    virtual void OnFrame(FramePhase phase) = 0;

protected:
    ~FrameHandler() = default;
};

class PeriodicTimer {
public:
    virtual void OnPeriod() = 0;

protected:
    ~PeriodicTimer() = default;
};

}  // namespace ovani
