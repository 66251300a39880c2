// Behaviours that let a view follow the pointer. Each listens to the pointer from Press to Release.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/core/listeners.h"
#include "gui/view/weak_view.h"

namespace ovani {

enum class AxisMode { Horizontal, Vertical, Both };

struct AxisLimits {
    std::optional<int> minimum{};
    std::optional<int> maximum{};

    // Where the limits cross, as for content smaller than its viewport, the maximum holds.
    int Clamp(int value) const;
};

// Of a view's position in its parent, or of its size.
struct DragBounds {
    AxisLimits x{};
    AxisLimits y{};
};

class CDragBehaviour : public PointerListener {
public:
    CDragBehaviour(CView* view, AxisMode axes) : view_(view), axes_(axes) {}
    CDragBehaviour(const CDragBehaviour&) = delete;
    CDragBehaviour& operator=(const CDragBehaviour&) = delete;

    CView* GetView() const { return view_; }
    void SetView(CView* view) { view_ = view; }
    void SetAxisMode(AxisMode axes) { axes_ = axes; }
    void SetBounds(const DragBounds& bounds) { bounds_ = bounds; }

    bool IsActive() const { return active_; }
    bool FollowsX() const { return axes_ != AxisMode::Vertical; }
    bool FollowsY() const { return axes_ != AxisMode::Horizontal; }

protected:
    ~CDragBehaviour() { StopListening(); }

    void StartListening();
    void StopListening();

    WeakView view_;
    DragBounds bounds_;
    int pressX_ = 0;
    int pressY_ = 0;

private:
    AxisMode axes_;
    bool active_ = false;
};

// Pixels per second.
struct Velocity {
    double x = 0;
    double y = 0;
};

class CDragMoveBehaviour final : public CDragBehaviour {
public:
    using CDragBehaviour::CDragBehaviour;

    // The pointer holds a scroll bar's thumb: the view moves the other way, and faster the higher it is.
    void SetScrollBarMode(bool on) { scrollBarMode_ = on; }

    void Press();
    // Returns how fast the pointer was moving; zero after a tap or a very short drag.
    Velocity Release();
    void OnPointerMove(int x, int y) override;

    // Moves the view, along the behaviour's axes and within its bounds.
    void PlaceView(int x, int y);

private:
    void SampleVelocity(int x, int y);

    bool scrollBarMode_ = false;
    int offsetX_ = 0;  // from the pointer to the view
    int offsetY_ = 0;

    uint64_t lastNanoseconds_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    std::array<Velocity, 5> samples_{};
    size_t sampleCount_ = 0;
};

class CDragResizeBehaviour final : public CDragBehaviour {
public:
    using CDragBehaviour::CDragBehaviour;

    void Press();
    void Release() { StopListening(); }
    void OnPointerMove(int x, int y) override;

private:
    int pressWidth_ = 0;
    int pressHeight_ = 0;
};

}  // namespace ovani
