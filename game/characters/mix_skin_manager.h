#pragma once
// MixSkinManager: the skeleton operations screens and mini-tasks use, each for a world skeleton
// (SkeletonRenderer) and a UI skeleton (SkeletonGraphic). A null skeleton is logged and ignored;
// lookups on it answer false or 0.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace ng::anim {
class SkeletonRenderer;
class SkeletonGraphic;
class TrackEntry;
struct Event;
}  // namespace ng::anim

class MixSkinManager {
  public:
    using AnimCallback = std::function<void()>;
    using EventHandler = std::function<void(ng::anim::TrackEntry&, const ng::anim::Event&)>;
    using World = ng::anim::SkeletonRenderer;
    using Ui = ng::anim::SkeletonGraphic;

    // A new skin named after the first name, holding the data's skins in list order (later ones win
    // per slot; a name the data lacks is logged and left out), worn at once: slots back to the setup
    // pose and the skeleton updated by 0 s so the change shows this frame.
    static void SetSkinMixSkeleton(World* skeleton, const std::vector<std::string>& skins);
    static void SetSkinMixSkeleton(Ui* skeleton, const std::vector<std::string>& skins);
    // Clears the skeleton, assigns the data and dresses it in the mix of skins.
    static void SetSkeletonDataAsset(World* skeleton, ng::anim::SkeletonDataPtr data,
                                     const std::vector<std::string>& skins);
    static void SetSkeletonDataAsset(Ui* skeleton, ng::anim::SkeletonDataPtr data,
                                     const std::vector<std::string>& skins);
    // Track 0; a name the data lacks plays nothing and calls nothing.
    static void SetAnimation(World* skeleton, const std::string& name, bool loop, float timeScale = 1,
                             AnimCallback onComplete = {});
    static void SetAnimation(Ui* skeleton, const std::string& name, bool loop, float timeScale = 1,
                             AnimCallback onComplete = {});
    // Queued on the track right after what plays there.
    static void AddAnimation(World* skeleton, const std::string& animation, bool loop, int track,
                             float timeScale = 1, AnimCallback onComplete = {});
    static void AddAnimation(Ui* skeleton, const std::string& animation, bool loop, int track,
                             float timeScale = 1, AnimCallback onComplete = {});
    // Subscribes handler to the skeleton's events; returns the subscription (0 without a skeleton),
    // which AnimationState::RemoveEventListener ends.
    static int SetAnimationStateEvent(World* skeleton, EventHandler handler);
    static int SetAnimationStateEvent(Ui* skeleton, EventHandler handler);
    // All tracks; the world skeleton also returns to the setup pose.
    static void ClearAllTrack(World* skeleton);
    static void ClearAllTrack(Ui* skeleton);
    static void ClearTrack(World* skeleton, int track);
    static void ClearTrack(Ui* skeleton, int track);
    // Every track except 0, from the highest down.
    static void ClearTrackAdd(World* skeleton);
    static void ClearTrackAdd(Ui* skeleton);
    static bool HasAnimation(World* skeleton, const std::string& name);
    static bool HasAnimation(Ui* skeleton, const std::string& name);
    static bool IsCurrentAnimation(World* skeleton, const std::string& name);
    static bool IsCurrentAnimation(Ui* skeleton, const std::string& name);
    static float GetDurationOfAnimation(World* skeleton, const std::string& name);
    static float GetDurationOfAnimation(Ui* skeleton, const std::string& name);
    static bool IsSameSkeletonDataAsset(World* skeleton, const ng::anim::SkeletonDataPtr& data);
    static bool IsSameSkeletonDataAsset(Ui* skeleton, const ng::anim::SkeletonDataPtr& data);
    // Time scale of track 0's entry.
    static void SetTimeScaleCurrentAnim(World* skeleton, float value);
    static void SetTimeScaleCurrentAnim(Ui* skeleton, float value);
    static void SetOpacity(World* skeleton, float alpha);
    static void SetOpacity(Ui* skeleton, float alpha);
};
