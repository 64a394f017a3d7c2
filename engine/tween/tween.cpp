/*
 * Runs a tween's clock and turns it into eased progress. Advance handles the delay, the cycles and
 * the callbacks, while ApplyAt maps timeline time to the progress given to Apply. Sequences enter
 * through GotoTime, which skips delay, pause and completion. Start-up runs once, before the first
 * value is applied.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace ng {

float Tween::FullDuration() const {
    if (loops_ < 0) return -1;
    return duration_ * static_cast<float>(std::max(1, loops_));
}

void Tween::StartIfNeeded() {
    if (started_) return;
    started_ = true;
    Begin();
    // Until here duration_ holds the speed: a speed of 5 over a distance of 10 becomes 2 seconds.
    if (speedBased_) {
        float speed = duration_;
        duration_ = speed > 0 ? Distance() / speed : 0;
    }
}

void Tween::ApplyAt(float t) {
    float d = duration_;
    if (d <= 0) {
        Apply(loopType_ == LoopType::Yoyo && (loops_ > 0 && loops_ % 2 == 0) ? 0.0f : 1.0f);
        return;
    }
    int loop = static_cast<int>(std::floor(t / d));
    float local = t - static_cast<float>(loop) * d;
    // Exactly at the end, floor would open a new cycle at progress 0. With 3 loops of 0.5 s, t =
    // 1.5 gives loop 3, which is pulled back to loop 2 at its full length.
    if (loops_ >= 0 && loop >= std::max(1, loops_)) {  // at or past the end
        loop = std::max(1, loops_) - 1;
        local = d;
    }
    float p = local / d;
    if (loopType_ == LoopType::Yoyo && (loop % 2 == 1)) p = 1 - p;
    Apply(EaseEvaluate(ease_, p));
}

bool Tween::Advance(float dt) {
    if (killed_ || completed_) return false;
    if (TargetDead()) {
        killed_ = true;
        return false;
    }
    if (paused_) return true;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return true;
        // Time left over from the delay goes into the tween: delay 0.5, 0.4 already waited and dt
        // 0.2 leave 0.1.
        dt = delayElapsed_ - delay_;
    }
    StartIfNeeded();
    elapsed_ += dt;
    const float d = duration_;
    const int loops = loops_ < 0 ? -1 : std::max(1, loops_);
    // Count finished cycles for step callbacks.
    int cycles = d > 0 ? static_cast<int>(std::floor(elapsed_ / d)) : (loops < 0 ? 1 : loops);
    if (loops >= 0) cycles = std::min(cycles, loops);
    ApplyAt(elapsed_);
    if (onUpdate_) onUpdate_();
    while (completedLoops_ < cycles && !killed_) {
        ++completedLoops_;
        if (onStepComplete_) onStepComplete_();
    }
    if (loops >= 0 && completedLoops_ >= loops && !killed_) {
        completed_ = true;
        if (onComplete_) {
            auto f = onComplete_;  // the callback may kill or replace this tween
            f();
        }
        return false;
    }
    return !killed_;
}

void Tween::GotoTime(float t, bool fireCallbacks) {
    StartIfNeeded();
    elapsed_ = std::max(0.0f, t);
    ApplyAt(elapsed_);
    if (fireCallbacks && onUpdate_) onUpdate_();
}

void Tween::Kill(bool complete) {
    if (killed_ || completed_) return;
    if (complete) {
        // Starting first captures the start values and settles a speed-based duration before
        // FullDuration reads it.
        StartIfNeeded();
        float full = FullDuration();
        ApplyAt(full < 0 ? duration_ : full);
        completed_ = true;
        if (onComplete_) {
            auto f = onComplete_;
            f();
        }
        return;
    }
    killed_ = true;
}

}  // namespace ng
