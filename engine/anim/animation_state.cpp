/*
 * Plays animations on numbered tracks and blends them into a skeleton. Setting or adding an
 * animation places an entry on a track or at the end of its queue; Update moves time, fades and
 * queues forward; Apply then writes the pose, later tracks over earlier ones. Callbacks are not
 * called from the middle of this work: each step records them in pending_, and Drain delivers them
 * in order once the tracks are settled. Callbacks may therefore change tracks themselves.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton.h"

namespace ng::anim {

namespace {
// A loop of a tiny animation inside one long frame reports at most this many completions.
constexpr int kMaxLoopsPerUpdate = 64;

// Turns the shorter way round: from 350 to 10 the difference -340 becomes 20, so halfway is 360.
// The result is not wrapped back into a range.
float AngleLerp(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * t;
}
}  // namespace

// time_ itself runs on unwrapped. With a duration of 2, time 5 reads as 1 when looping and 2 when
// not.
float TrackEntry::animationTime() const {
    float d = animation_->duration;
    if (loop) return d > 0 ? std::fmod(time_, d) : 0.0f;
    return std::min(time_, d);
}

AnimationState::AnimationState(SkeletonDataPtr data) : data_(std::move(data)) {}

void AnimationState::SetData(SkeletonDataPtr data) {
    // Entries hold plain Animation pointers that came from the old data, so they must go while
    // that data is still held.
    ClearTracks();
    data_ = std::move(data);
}

TrackEntryPtr AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = animation;
    e->track_ = track;
    e->loop = loop;
    return e;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (!data_) return nullptr;
    return SetAnimation(track, data_->FindAnimation(name), loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
    if (!animation || track < 0) return nullptr;
    TrackEntryPtr e = NewEntry(track, animation, loop);
    SetCurrent(track, e);
    Drain();
    // The plain pointer keeps nothing alive; the entry lasts while a track, a queue, a fade or an
    // undelivered callback holds it.
    return e.get();
}

void AnimationState::SetCurrent(int track, TrackEntryPtr entry) {
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    TrackEntryPtr old = std::move(tracks_[static_cast<size_t>(track)]);
    if (old) {
        DiscardQueue(*old);
        // Only one entry fades out at a time: the one being replaced.
        if (old->from_) {
            // If A is still fading into B when C is set, A ends at once and B alone fades into C.
            EndEntry(old->from_);
            old->from_.reset();
        }
        // An entry still waiting out its delay is dropped without a fade or any callback.
        if (old->started_) {
            float mix = data_ ? data_->GetMix(old->name(), entry->name()) : 0.0f;
            if (mix > 0) {
                // old no longer has a from_ of its own, so fades cannot form a chain.
                entry->from_ = old;
                entry->mixDuration = mix;
            } else {
                EndEntry(old);
            }
        }
    }
    tracks_[static_cast<size_t>(track)] = entry;
    // A positive delay happens here only for an entry added to an empty track; UpdateTrack counts
    // it down and starts the entry.
    if (entry->delay_ <= 0) {
        entry->started_ = true;
        // Outside an update the start is told at the next one, so the caller can still set onStart.
        if (updating_)
            pending_.push_back({Kind::Start, entry, {}});
        else
            pendingStarts_.push_back(entry);
    }
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!data_) return nullptr;
    return AddAnimation(track, data_->FindAnimation(name), loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop, float delay) {
    if (!animation || track < 0) return nullptr;
    TrackEntryPtr e = NewEntry(track, animation, loop);
    e->delay_ = std::max(0.0f, delay);
    TrackEntry* current = GetCurrent(track);
    if (!current) {
        SetCurrent(track, e);
    } else {
        // A queued entry's delay counts from the end of the entry before it, not from now.
        TrackEntry* last = current;
        while (last->next_) last = last->next_.get();
        last->next_ = e;
    }
    Drain();
    return e.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

void AnimationState::EndEntry(const TrackEntryPtr& entry) {
    // ended_ keeps End from being reported twice. An entry that never started is marked but stays
    // silent, so End always follows a Start.
    if (!entry || entry->ended_) return;
    entry->ended_ = true;
    if (!entry->started_) return;
    // An entry that ends before the next update still reports its start first.
    if (auto it = std::find(pendingStarts_.begin(), pendingStarts_.end(), entry);
        it != pendingStarts_.end()) {
        pendingStarts_.erase(it);
        pending_.push_back({Kind::Start, entry, {}});
    }
    pending_.push_back({Kind::End, entry, {}});
}

void AnimationState::DiscardQueue(TrackEntry& entry) {
    // Queued entries never started; they simply go.
    entry.next_.reset();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    // Moving the entry out empties the track before any callback runs. The fading entry ends ahead
    // of the current one.
    TrackEntryPtr e = std::move(tracks_[static_cast<size_t>(track)]);
    if (!e) return;
    DiscardQueue(*e);
    if (e->from_) EndEntry(e->from_);
    e->from_.reset();
    EndEntry(e);
    Drain();
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntryPtr e = std::move(tracks_[i]);
        if (!e) continue;
        DiscardQueue(*e);
        if (e->from_) EndEntry(e->from_);
        e->from_.reset();
        EndEntry(e);
    }
    tracks_.clear();
    // Delivered only after every track is gone, so an End callback can set a new animation without
    // this call wiping it.
    Drain();
}

// --- time ---

void AnimationState::Update(float delta) {
    float dt = delta * timeScale;
    // Starts held back since the last update go in first, ahead of the events this step produces.
    for (TrackEntryPtr& e : pendingStarts_) pending_.push_back({Kind::Start, std::move(e), {}});
    pendingStarts_.clear();
    // While set, SetCurrent queues a Start directly, which keeps it in order with the events of
    // the same step.
    updating_ = true;
    for (size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(i, dt);
    updating_ = false;
    // Runs with updating_ off again, so an animation set from a callback has its Start held until
    // the next update.
    Drain();
}

void AnimationState::UpdateTrack(size_t track, float dt) {
    TrackEntryPtr e = tracks_[track];
    if (!e) return;
    if (!e->started_) {
        e->delay_ -= dt;
        if (e->delay_ > 0) return;
        // The time left after the delay still counts: a delay of 0.1 and a step of 0.25 leave 0.15
        // to play.
        dt = -e->delay_;
        e->delay_ = 0;
        e->started_ = true;
        pending_.push_back({Kind::Start, e, {}});
    }
    if (TrackEntryPtr from = e->from_) {
        // The outgoing entry moves on for its pose only. It does not go through Advance, so it
        // reports no events or completions while fading.
        from->time_ += dt * from->timeScale;
        e->mixTime_ += dt;
        if (e->mixTime_ >= e->mixDuration) {
            EndEntry(from);
            e->from_.reset();
        }
    }
    Advance(e, dt);
    // A queued entry takes over once this one has played through and its delay has passed.
    for (int guard = 0; guard < kMaxLoopsPerUpdate && e->next_ && tracks_[track] == e; ++guard) {
        float d = e->animation_->duration;
        // Because time_ is not wrapped, a looping entry with a queue is also left after its first
        // pass. A time scale of zero or less never hands over, which also keeps the division below
        // valid.
        if (e->time_ < d || e->timeScale <= 0) break;
        // Back from entry time to track time: duration 1, time_ 1.5 and scale 2 give 0.25. If the
        // next entry's delay is 0.1, it starts 0.15 in.
        float pastEnd = (e->time_ - d) / e->timeScale;
        TrackEntryPtr next = e->next_;
        if (pastEnd < next->delay_) break;
        float carry = pastEnd - next->delay_;
        // The local next holds the entry and the rest of the queue hangs on it, so nothing is lost
        // when SetCurrent discards the old entry's queue.
        e->next_.reset();
        next->delay_ = 0;
        SetCurrent(static_cast<int>(track), next);
        // The fade gets the same head start as the animation, capped so that it does not pass its
        // end.
        if (next->from_) next->mixTime_ = std::min(carry, next->mixDuration);
        Advance(next, carry);
        e = next;
    }
}

void AnimationState::Advance(const TrackEntryPtr& e, float dt) {
    // An entry that has not moved yet still owes the events keyed at time 0.
    float last = e->advanced_ ? e->time_ : -1.0f;
    float adv = dt * e->timeScale;
    // The first call goes on even with no time to add, so that events at 0 are reported.
    if (adv <= 0 && e->advanced_) return;
    e->advanced_ = true;
    // A negative time scale holds the entry still; time never runs backwards.
    float now = e->time_ + std::max(0.0f, adv);
    e->time_ = now;
    float d = e->animation_->duration;
    if (e->loop && d > 0) {
        // With duration 2, going from 1.5 to 4.5 covers cycles 0 to 2: the windows are 1.5 to 2,
        // the whole of 0 to 2, then 0 to 0.5, with two completions.
        int startCycle = last < 0 ? 0 : static_cast<int>(std::floor(last / d));
        int endCycle = static_cast<int>(std::floor(now / d));
        endCycle = std::min(endCycle, startCycle + kMaxLoopsPerUpdate);
        float from = last < 0 ? -1.0f : last - static_cast<float>(startCycle) * d;
        for (int c = startCycle; c <= endCycle; ++c) {
            float to = c < endCycle ? d : now - static_cast<float>(c) * d;
            QueueEvents(e, from, to);
            if (c < endCycle) {
                ++e->loops_;
                pending_.push_back({Kind::Complete, e, {}});
            }
            // Below zero, so that keys at time 0 fire again in each new cycle.
            from = -1.0f;
        }
    } else if (e->loop) {
        // Nothing to loop over: one completion per update.
        QueueEvents(e, last, 0);
        ++e->loops_;
        pending_.push_back({Kind::Complete, e, {}});
    } else {
        // Both ends stop at the duration, so updates after the end give an empty window and repeat
        // no events.
        float from = last < 0 ? -1.0f : std::min(last, d);
        QueueEvents(e, from, std::min(now, d));
        // loops_ doubles as the flag that completion has been told, since time_ goes on growing.
        if (e->loops_ == 0 && now >= d) {
            e->loops_ = 1;
            pending_.push_back({Kind::Complete, e, {}});
        }
    }
}

void AnimationState::QueueEvents(const TrackEntryPtr& e, float from, float to) {
    if (e->animation_->events.empty() || to <= from) return;
    scratch_.clear();
    e->animation_->CollectEvents(from, to, scratch_);
    for (const EventKey* k : scratch_)
        pending_.push_back(
            {Kind::Event, e, Event{k->data, k->time, k->intValue, k->floatValue, k->stringValue}});
}

void AnimationState::Drain() {
    // A callback that changes tracks comes back here and returns at once; the outer loop delivers
    // what it queued.
    if (draining_) return;
    draining_ = true;
    // Callbacks may queue more; the index walk picks them up.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Must be a copy: callbacks can grow pending_ and move its storage, and the copy also
        // keeps the entry alive during its own callback.
        Pending p = pending_[i];
        TrackEntry& e = *p.entry;
        switch (p.kind) {
            case Kind::Start:
                if (e.onStart) e.onStart(e);
                break;
            case Kind::Event: {
                if (e.onEvent) e.onEvent(e, p.event);
                // Copy: a listener may remove listeners.
                auto listeners = listeners_;
                // With the copy, a listener removed during this event still hears it, and one
                // added hears only later events.
                for (auto& [id, fn] : listeners)
                    if (fn) fn(e, p.event);
                break;
            }
            case Kind::Complete:
                if (e.onComplete) e.onComplete(e);
                break;
            case Kind::End:
                if (e.onEnd) e.onEnd(e);
                break;
        }
    }
    pending_.clear();
    draining_ = false;
}

int AnimationState::AddEventListener(EventListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AnimationState::RemoveEventListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
}

// --- pose ---

void AnimationState::Snapshot(const Skeleton& skeleton, std::vector<float>& out) const {
    // Flat layout: five floats per bone, four per slot, one per aim. Restore and the blend in
    // ApplyTracks walk it in the same order, so all three must change together. With 2 bones and 3
    // slots, colours start at 10 and aim mixes at 22.
    out.clear();
    for (const Bone& b : skeleton.bones()) out.insert(out.end(), {b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    for (const Slot& s : skeleton.slots())
        out.insert(out.end(), {s.color.r, s.color.g, s.color.b, s.color.a});
    for (const AimConstraint& a : skeleton.aims()) out.push_back(a.mix);
}

void AnimationState::Restore(Skeleton& skeleton, const std::vector<float>& in) const {
    size_t i = 0;
    for (Bone& b : skeleton.bones()) {
        b.x = in[i++];
        b.y = in[i++];
        b.rotation = in[i++];
        b.scaleX = in[i++];
        b.scaleY = in[i++];
    }
    for (Slot& s : skeleton.slots()) {
        s.color = {in[i], in[i + 1], in[i + 2], in[i + 3]};
        i += 4;
    }
    for (AimConstraint& a : skeleton.aims()) a.mix = in[i++];
}

void AnimationState::Apply(Skeleton& skeleton) {
    // Starting from the setup pose lets a property that no track keys any more fall back to its
    // setup value.
    skeleton.SetToSetupPose();
    ApplyTracks(skeleton, nullptr);
}

void AnimationState::Apply(Skeleton& skeleton, const BoneMask& mask) {
    skeleton.SetBonesToSetupPose(mask);
    ApplyTracks(skeleton, &mask);
}

void AnimationState::ApplyTracks(Skeleton& skeleton, const BoneMask* mask) {
    for (const TrackEntryPtr& e : tracks_) {
        if (!e || !e->started_) continue;
        TrackEntry* from = e->from_.get();
        // Also guards the division by mixDuration below.
        if (!from || e->mixDuration <= 0) {
            e->animation_->Apply(skeleton, e->time_, e->loop, mask);
            continue;
        }
        // Pose both over what the lower tracks left, then blend bone values and tints; the new
        // entry's attachments show at once.
        float alpha = math::Clamp01(e->mixTime_ / e->mixDuration);
        Snapshot(skeleton, base_);
        from->animation_->Apply(skeleton, from->time_, from->loop, mask);
        Snapshot(skeleton, from_);
        // The new animation has to start from the same base as the old one, or values it does not
        // key would stay at the old pose instead of fading back. Attachments are not in the
        // snapshot, so one set only by the outgoing entry stays until the fade is over.
        Restore(skeleton, base_);
        e->animation_->Apply(skeleton, e->time_, e->loop, mask);
        size_t i = 0;
        // The skeleton now holds the new pose and from_ the old one. With 0.05 of a 0.2 fade
        // passed, alpha is 0.25: a quarter new, three quarters old.
        for (Bone& b : skeleton.bones()) {
            b.x = math::Lerp(from_[i], b.x, alpha);
            b.y = math::Lerp(from_[i + 1], b.y, alpha);
            b.rotation = AngleLerp(from_[i + 2], b.rotation, alpha);
            b.scaleX = math::Lerp(from_[i + 3], b.scaleX, alpha);
            b.scaleY = math::Lerp(from_[i + 4], b.scaleY, alpha);
            i += 5;
        }
        for (Slot& s : skeleton.slots()) {
            s.color = Color::Lerp({from_[i], from_[i + 1], from_[i + 2], from_[i + 3]}, s.color, alpha);
            i += 4;
        }
        for (AimConstraint& a : skeleton.aims()) a.mix = math::Lerp(from_[i++], a.mix, alpha);
    }
}

}  // namespace ng::anim
