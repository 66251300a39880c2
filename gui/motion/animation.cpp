#include "gui/motion/animation.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/clock.h"

namespace ovani {

CAnimator::~CAnimator() {
    if (running_) GetAnimationManager().Unschedule(*this);
}

void CAnimator::StartAnimation() {
    start_ = NowMilliseconds();
    stoppedAt_.reset();
    GetAnimationManager().Schedule(*this);
    client_.OnAnimationStart(*this);
}

void CAnimator::StopAnimation() {
    if (!running_) return;
    stoppedAt_ = NowMilliseconds();
    GetAnimationManager().Unschedule(*this);
}

void CAnimator::ResumeAnimation() {
    if (!stoppedAt_) return;
    start_ += NowMilliseconds() - *stoppedAt_;
    stoppedAt_.reset();
    GetAnimationManager().Schedule(*this);
}

CAnimationManager& GetAnimationManager() {
    static constinit CAnimationManager manager;
    return manager;
}

CAnimationManager::Slot* CAnimationManager::Find(const CAnimator* animator) {
    const auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.animator == animator; });
    return slot == slots_.end() ? nullptr : &*slot;
}

void CAnimationManager::Schedule(CAnimator& animator) {
    Slot* slot = Find(animator.running_ ? &animator : nullptr);
    if (!slot) return;
    *slot = {&animator, slot->generation + 1};
    animator.running_ = true;

    CGuiApplication& application = GetGuiApplication();
    if (!registered_) registered_ = application.RegisterFrameHandler(this, FramePhase::Animate);
    application.RequestFrame(FramePhase::Animate);
}

void CAnimationManager::Unschedule(CAnimator& animator) {
    if (Slot* slot = Find(&animator)) *slot = {nullptr, slot->generation + 1};
    animator.running_ = false;
}

void CAnimationManager::AdvanceAnimations() {
    const uint64_t now = NowMilliseconds();
    for (Slot& slot : slots_) {
        if (slot.animator) Advance(slot, now);
    }
    if (std::any_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.animator != nullptr; })) {
        GetGuiApplication().RequestFrame(FramePhase::Animate);
    }
}

void CAnimationManager::Advance(Slot& slot, uint64_t now) {
    CAnimator& animator = *slot.animator;
    AnimationRecord& record = animator.record_;
    AnimationClient& client = animator.client_;
    // Any call to the client may restart, stop or destroy the animator, which ends this turn of it.
    const auto interrupted = [&slot, generation = slot.generation] { return slot.generation != generation; };

    // A client that ran earlier in this pass may have started the animator after `now` was read.
    const uint64_t elapsed = now - std::min(now, animator.start_);
    for (size_t mark = 0; mark < record.marks.size(); ++mark) {
        if (!record.marks[mark] || elapsed < *record.marks[mark]) continue;
        record.marks[mark].reset();
        client.OnAnimationMark(animator, mark);
        if (interrupted()) return;
    }

    const bool finished = elapsed >= uint64_t{record.delay} + record.duration;
    double progress = 0;
    if (finished) {
        progress = 1;
    } else if (elapsed > record.delay) {
        progress = static_cast<double>(elapsed - record.delay) / record.duration;
    }
    client.OnAnimationProgress(animator, record.easing(record.reverse ? 1 - progress : progress));
    if (!finished || interrupted()) return;

    if (record.pingPong || record.loop) {
        animator.start_ = NowMilliseconds();
    } else {
        Unschedule(animator);
    }
    client.OnAnimationEnd(animator);
    if (interrupted() || !record.pingPong) return;
    record.reverse = !record.reverse;
    client.OnAnimationReversed(animator);
}

}  // namespace ovani
