// Animators turn elapsed time into eased progress for a client. The animation manager advances all of them once in
// every pass of the event loops.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/core/listeners.h"

namespace ovani {

using Easing = double (*)(double progress);

constexpr double EaseLinear(double p) { return p; }
constexpr double EaseOutQuad(double p) { return p * (2 - p); }
constexpr double EaseInCubic(double p) { return p * p * p; }

class CAnimator;

// What an animator moves. The animator is passed so that one client can tell several apart. A client may stop,
// restart or destroy any animator from inside these calls.
class AnimationClient {
public:
    virtual void OnAnimationStart(CAnimator&) {}
    virtual void OnAnimationProgress(CAnimator&, double /*eased*/) {}
    // Every run ends with a progress of exactly 1 (0 when reversed) and then this call.
    virtual void OnAnimationEnd(CAnimator&) {}
    virtual void OnAnimationReversed(CAnimator&) {}
    virtual void OnAnimationMark(CAnimator&, size_t /*mark*/) {}

protected:
    ~AnimationClient() = default;
};

// The timing of an animation, in milliseconds.
struct AnimationRecord {
    uint32_t duration = 0;
    Easing easing = EaseLinear;
    uint32_t delay = 0;
    bool loop = false;
    bool pingPong = false;  // flips `reverse` and starts again after every run
    bool reverse = false;
    std::array<std::optional<uint32_t>, 5> marks{};  // each is reported once, then cleared
};

class CAnimator {
public:
    CAnimator(AnimationClient& client, const AnimationRecord& record) : client_(client), record_(record) {}
    CAnimator(const CAnimator&) = delete;
    CAnimator& operator=(const CAnimator&) = delete;
    ~CAnimator();

    // Starts, or restarts, from progress 0.
    void StartAnimation();
    // Stops where it is, without telling the client.
    void StopAnimation();
    // Goes on from where StopAnimation left off.
    void ResumeAnimation();

    bool IsRunning() const { return running_; }
    AnimationRecord& Record() { return record_; }

private:
    friend class CAnimationManager;

    AnimationClient& client_;
    AnimationRecord record_;
    uint64_t start_ = 0;
    std::optional<uint64_t> stoppedAt_;
    bool running_ = false;
};

class CAnimationManager final : public FrameHandler {
public:
    // An animator started while this many are running does not advance.
    static constexpr size_t kSlots = 400;

    void AdvanceAnimations();
    void OnFrame(FramePhase) override { AdvanceAnimations(); }

private:
    friend class CAnimator;

    struct Slot {
        CAnimator* animator = nullptr;
        uint32_t generation = 0;  // changes when the animator restarts, stops or goes away
    };

    Slot* Find(const CAnimator* animator);
    void Schedule(CAnimator& animator);
    void Unschedule(CAnimator& animator);
    void Advance(Slot& slot, uint64_t now);

    std::array<Slot, kSlots> slots_{};
    bool registered_ = false;
};

CAnimationManager& GetAnimationManager();

// The point `progress` of the way from `from` to `to`, truncated.
constexpr int Interpolate(int from, int to, double progress) { return static_cast<int>(from + (to - from) * progress); }

}  // namespace ovani
