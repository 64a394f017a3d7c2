/*
 * Lays tweens and callbacks out on one timeline and plays them from the progress that its Tween
 * base hands to Apply. The placing calls fill entries_ and pass the timeline length, end_, to the
 * base as its duration. Apply turns progress back into seconds and positions each child through
 * GotoTime instead of Advance.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

namespace ng {

// The tween's delay is moved into its start time and zeroed, because GotoTime ignores delays.
// Placed at 0.5 with a delay of 0.2, it starts at 0.7.
void Sequence::Place(float at, Tween& t) {
    t.inSequence_ = true;
    Entry e;
    e.start = at + t.delay_;
    t.delay_ = 0;
    e.tween = t.shared_from_this();
    entries_.push_back(std::move(e));
    Recompute();
}

void Sequence::Recompute() {
    end_ = 0;
    for (auto& e : entries_) {
        float len = e.tween ? std::max(0.0f, e.tween->FullDuration()) : 0;
        end_ = std::max(end_, e.start + len);
    }
    SetDurationInternal(end_);
}

Sequence& Sequence::Append(Tween& t) {
    // Saved before Place moves end_, so a following Join starts alongside this tween rather than
    // after it.
    lastStart_ = end_;
    Place(end_, t);
    return *this;
}

Sequence& Sequence::Join(Tween& t) {
    Place(lastStart_, t);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween& t) {
    Place(atTime, t);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    end_ += std::max(0.0f, seconds);
    SetDurationInternal(end_);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    for (auto& e : entries_) e.start += seconds;
    Recompute();
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    return InsertCallback(end_, std::move(f));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> f) {
    Entry e;
    e.start = atTime;
    e.callback = std::move(f);
    entries_.push_back(std::move(e));
    return *this;
}

void Sequence::Apply(float p) {
    const float t = p * end_;
    const bool rewound = t < lastTime_;
    if (rewound)
        for (auto& e : entries_) e.fired = false;
    // Entries are evaluated in placement order; a tween is only touched once its start is reached,
    // so sequential tweens capture their start values when they begin.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.callback) {
            // lastTime_ starts at -1, so a callback at time 0 fires on the first pass.
            if (!e.fired && t >= e.start && (e.start > lastTime_ || rewound || lastTime_ < 0)) {
                e.fired = true;
                // Copied because the callback may add entries, and growing entries_ would move the
                // function while it runs.
                auto f = e.callback;
                f();
            }
            continue;
        }
        if (t < e.start) {
            if (e.tween->started_) e.tween->GotoTime(0, false);
            continue;
        }
        float len = std::max(0.0f, e.tween->FullDuration());
        if (rewound) e.tween->completed_ = false;
        e.tween->GotoTime(std::min(t - e.start, len), true);
        // GotoTime leaves completed_ alone, so completion is marked here, which keeps onComplete_
        // from firing again on later forward passes.
        if (t - e.start >= len && !e.tween->completed_) {
            e.tween->completed_ = true;
            if (e.tween->onComplete_) {
                auto f = e.tween->onComplete_;
                f();
            }
        }
    }
    lastTime_ = t;
}

}  // namespace ng
