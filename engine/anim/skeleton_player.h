#pragma once
// SkeletonPlayer: a skeleton and its animation state made from one data asset; the part the world
// skeleton (SkeletonRenderer) and the UI skeleton (SkeletonGraphic) share.
//
// Until SetData is given a data asset the player has no skeleton (valid() is false) and every
// query answers empty. SetData builds a fresh skeleton in the setup pose wearing the data's
// "default" skin; the skeleton's position, scale and colour carry over, the animation state clears
// its tracks and keeps its event listeners. The player owns both; pointers to them stay valid until
// the next SetData. Main thread only.
#include <memory>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"

namespace ng::anim {

class SkeletonPlayer {
  public:
    SkeletonPlayer();
    ~SkeletonPlayer();
    SkeletonPlayer(const SkeletonPlayer&) = delete;
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

    void SetData(SkeletonDataPtr data);
    const SkeletonDataPtr& data() const { return data_; }
    bool valid() const { return skeleton_ != nullptr; }

    // Null until SetData.
    Skeleton* skeleton() { return skeleton_.get(); }
    const Skeleton* skeleton() const { return skeleton_.get(); }
    // Always there (listeners may subscribe before the data arrives).
    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }

    // Advances the tracks (events and completion calls are made here).
    void Update(float delta);
    // Poses the skeleton from its tracks and computes world transforms.
    void Pose();
    // The same for the mask's bones only (see BoneMask).
    void Pose(const BoneMask& mask);

    bool HasAnimation(const std::string& name) const;
    // Seconds; 0 for a name the data lacks.
    float GetDuration(const std::string& name) const;

  private:
    SkeletonDataPtr data_;
    std::unique_ptr<Skeleton> skeleton_;
    AnimationState state_;
};

}  // namespace ng::anim
