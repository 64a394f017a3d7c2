#pragma once
// AnimationState: plays animations of one SkeletonData on numbered tracks and poses a skeleton.
//
//   Track 0 carries the main animation; higher tracks are applied over it (only what they key).
//   SetAnimation replaces a track's entry at once; the old one fades out over the data's mix time
//   for that pair (SkeletonData::GetMix), if any. AddAnimation queues an entry: it starts `delay`
//   seconds after the previous entry has played once through (a looping one: one loop), or, on an
//   empty track, `delay` seconds from now.
//   Update(dt) advances time (dt times the state's and the entry's time scale) and reports, in
//   order: start, events keyed in the animation, complete (every loop of a looping entry; once for
//   a one-shot, which then holds its last pose), end (replaced or cleared). An entry set outside an
//   update reports its start at the next update (or just before its end, if that comes first), so
//   callbacks can be set on the entry SetAnimation returns.
//   Apply(skeleton) starts from the setup pose each time, so clearing a track shows the setup pose
//   (or what the other tracks key) from the next Apply on.
//
// Callbacks run after the state's own bookkeeping, never in the middle of it, so a callback may call
// SetAnimation, AddAnimation or ClearTrack freely. A TrackEntry pointer stays valid until that entry
// has ended (hold a TrackEntryPtr to keep it longer). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace ng::anim {

class Skeleton;
class AnimationState;

class TrackEntry {
  public:
    using Callback = std::function<void(TrackEntry&)>;
    using EventCallback = std::function<void(TrackEntry&, const Event&)>;

    const Animation& animation() const { return *animation_; }
    const std::string& name() const { return animation_->name; }
    int trackIndex() const { return track_; }

    bool loop = false;
    float timeScale = 1;
    // Cross-fade time from the entry this one replaced (0: cut).
    float mixDuration = 0;

    // Animation seconds played since the start (not wrapped).
    float trackTime() const { return time_; }
    // Position in the animation: wrapped for a looping entry, held at the end for a one-shot.
    float animationTime() const;
    // Finished loops (a one-shot counts 1 once it reached its end).
    int completedLoops() const { return loops_; }
    bool started() const { return started_; }
    // Seconds left before a queued or delayed entry begins.
    float delay() const { return delay_; }

    Callback onStart, onComplete, onEnd;
    EventCallback onEvent;

  private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int track_ = 0;
    float time_ = 0;
    float delay_ = 0;
    float mixTime_ = 0;
    bool started_ = false;
    bool advanced_ = false;
    bool ended_ = false;
    int loops_ = 0;
    std::shared_ptr<TrackEntry> from_;
    std::shared_ptr<TrackEntry> next_;
};
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
  public:
    using EventListener = std::function<void(TrackEntry&, const Event&)>;

    explicit AnimationState(SkeletonDataPtr data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonDataPtr& data() const { return data_; }
    // A new data asset: every track is cleared (listeners stay).
    void SetData(SkeletonDataPtr data);

    // Null (and nothing changes) when the data has no animation of that name, or track < 0.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);
    // The track's current entry (also while it waits for its delay), or null.
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    void Update(float delta);
    void Apply(Skeleton& skeleton);
    // Only the mask's bones (and every constraint's mix); see BoneMask.
    void Apply(Skeleton& skeleton, const BoneMask& mask);

    float timeScale = 1;

    // Skeleton events of every track. Returns an id for RemoveEventListener.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);
    size_t eventListenerCount() const { return listeners_.size(); }

  private:
    enum class Kind { Start, Event, Complete, End };
    struct Pending {
        Kind kind;
        TrackEntryPtr entry;
        Event event;
    };

    TrackEntryPtr NewEntry(int track, const Animation* animation, bool loop);
    void SetCurrent(int track, TrackEntryPtr entry);
    void EndEntry(const TrackEntryPtr& entry);
    void DiscardQueue(TrackEntry& entry);
    void UpdateTrack(size_t track, float delta);
    void Advance(const TrackEntryPtr& entry, float delta);
    void QueueEvents(const TrackEntryPtr& entry, float from, float to);
    void Drain();
    void Snapshot(const Skeleton& skeleton, std::vector<float>& out) const;
    void Restore(Skeleton& skeleton, const std::vector<float>& in) const;
    void ApplyTracks(Skeleton& skeleton, const BoneMask* mask);

    SkeletonDataPtr data_;
    std::vector<TrackEntryPtr> tracks_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 1;
    std::vector<Pending> pending_;
    std::vector<TrackEntryPtr> pendingStarts_;
    bool draining_ = false;
    bool updating_ = false;
    std::vector<float> base_, from_;
    std::vector<const EventKey*> scratch_;
};

}  // namespace ng::anim
