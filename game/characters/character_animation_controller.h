#pragma once
// CharacterAnimationController: the component through which a survivor or a monster drives its world
// skeleton (characterSkeleton; in this runtime the skeleton and its renderer are one component, so
// meshSkeleton is the same one, found at start-up). Every operation acts on characterSkeleton; with
// none, operations are ignored (logged once) and lookups answer false or 0.
//
// currentAnimationState is the name last set through SetAnimation, also when the data lacked it, so
// asking again for the same name stays silent; ClearTrack() and ResetAnimationState forget it.
// Requests that need the skeleton or its renderer (SetSkin, SetOrderLayer, SetSortingLayer,
// WaitSkeleton) act at once when it exists and otherwise wait for it in a routine of this component.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng::anim {
class SkeletonRenderer;
class TrackEntry;
struct Event;
}  // namespace ng::anim

// How the figure meets sprite masks; kept for the callers that set it (our renderer has no masks).
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class CharacterAnimationController : public ng::Component {
  public:
    using AnimCallback = std::function<void()>;
    using EventHandler = std::function<void(ng::anim::TrackEntry&, const ng::anim::Event&)>;

    ng::Handle<ng::anim::SkeletonRenderer> characterSkeleton;
    ng::Handle<ng::anim::SkeletonRenderer> meshSkeleton;
    std::string currentAnimationState;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Subscribes handler to the skeleton's events, replacing this controller's earlier subscription
    // (a pooled character set up again must not hear every event twice).
    void SetAnimationStateEvent(EventHandler handler);
    // Track 0, unless name is the current one.
    void SetAnimation(const std::string& name, bool loop, float timeScale = 1, AnimCallback onComplete = {});
    // Track 0, even when name is the current one (restarts it).
    void SetAnimationWithLoopCount(const std::string& name, bool loop, float timeScale = 1,
                                   AnimCallback onComplete = {});
    void AddAnimation(const std::string& animation, bool loop, int track, float timeScale = 1,
                      AnimCallback onComplete = {});
    void SetSkin(const std::vector<std::string>& skins);
    void ChangeSkeletonDataAsset(ng::anim::SkeletonDataPtr data, const std::vector<std::string>& skins);
    void ChangeCharacterSkeleton(ng::anim::SkeletonRenderer* skeleton);
    void SetOrderLayer(int order);
    void SetSortingLayer(const std::string& layer);
    // Every frame: alpha = lerp(alpha, target, speed * frame time); within 0.05 of the target it
    // snaps there and makes the call. A new fade replaces a running one.
    void SetFadeOpacity(float targetAlpha, float speed, AnimCallback onComplete = {});
    void SetOpacity(float alpha);
    void ActiveSkeleton(bool active);
    void SetMask(SpriteMaskInteraction interaction);
    void SetScaleSkeleton(ng::Vec2 scale);
    void SetScaleSkeletonX(float x);
    void SetScaleSkeletonY(float y);
    ng::Vec2 GetScaleSkeleton() const;
    void SetScaleCurrentAnim(int track, float timeScale);
    void SetTimeScaleCurrentAnim(float value);
    void SetTimeScaleMain(float value);
    // 0 for a name the data lacks.
    float GetTimeDurationAnimation(const std::string& name) const;
    bool HasAnimation(const std::string& name) const;
    bool IsSameSkeletonDataAsset(const ng::anim::SkeletonDataPtr& data) const;
    // All tracks (forgetting currentAnimationState), then the setup pose.
    void ClearTrack();
    // One track, then the setup pose.
    void ClearTrack(int track);
    // Every track but 0.
    void ClearTrackAdd();
    void ResetAnimationState() { currentAnimationState.clear(); }
    void WaitSkeleton(AnimCallback call);
    void ApplyRagdoll() {}
    void ForceForRagdoll(ng::Vec2 /*force*/) {}

    float alpha() const;
    // The skeleton exists: set, alive and given its data.
    bool SkeletonReady() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    ng::anim::SkeletonRenderer* Skeleton(const char* op) const;
    void Unsubscribe();
    void Play(const std::string& name, bool loop, float timeScale, AnimCallback onComplete);
    ng::Routine FadeRoutine(float target, float speed);
    ng::Routine AfterSkeleton(int kind);

    struct Pending {
        std::vector<std::string> skins;
        int order = 0;
        std::string layer;
    } pending_;
    AnimCallback fadeDone_;
    std::vector<AnimCallback> waiting_;
    ng::Handle<ng::anim::SkeletonRenderer> subscribedTo_;
    int subscription_ = 0;
    mutable bool warned_ = false;
};
