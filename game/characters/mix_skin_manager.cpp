/*
 * Offers one set of skeleton operations for two unrelated component types, the world renderer and
 * the UI graphic. Each public function exists as a pair of overloads; the longer operations
 * forward to one template, which works because both types have members of the same names.
 * Operations check for a null skeleton through Present, which logs it, while lookups test the
 * pointer silently. No state is kept here, so callers hold on to what they need, such as the
 * subscription id.
 */
#include "game/characters/mix_skin_manager.h"

#include <type_traits>

#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/log.h"
#include "game/characters/skeleton_ops.h"

namespace {

// Logs on each failing call, and op names the public operation rather than the template that
// noticed it.
template <class T>
bool Present(T* skeleton, const char* op) {
    if (skeleton) return true;
    ng::log::Warning(std::string("MixSkinManager.") + op + ": no skeleton");
    return false;
}

template <class T>
void Mix(T* s, const std::vector<std::string>& skins) {
    // A null skeleton is logged, but one that has no usable data yet is skipped silently; callers
    // that must not lose the skins have to wait for valid(), as
    // CharacterAnimationController::SetSkin does.
    if (!Present(s, "SetSkinMixSkeleton") || !s->valid()) return;
    // front() on an empty list is undefined, so an empty list gets the fixed name "mix".
    skeleton_ops::Dress(s->player(), skins, skins.empty() ? std::string("mix") : skins.front());
    s->UpdateNow(0);
}

template <class T>
void SetData(T* s, ng::anim::SkeletonDataPtr data, const std::vector<std::string>& skins) {
    if (!Present(s, "SetSkeletonDataAsset")) return;
    // The order matters: the tracks play animations of the old data, so they are cleared before it
    // is replaced, and Mix comes last because the skins must be looked up in the new data.
    s->state().ClearTracks();
    s->SetSkeletonData(std::move(data));
    // With a plain if, this call would also have to compile for the world skeleton; if constexpr
    // discards it there.
    if constexpr (std::is_same_v<T, ng::anim::SkeletonGraphic>) s->RefreshMaterial();
    Mix(s, skins);
}

// There is no check for a repeated name, unlike CharacterAnimationController::SetAnimation. A
// caller that wants to leave a playing animation alone can ask IsCurrentAnimation first.
template <class T>
void Set(T* s, const std::string& name, bool loop, float timeScale, MixSkinManager::AnimCallback cb) {
    if (Present(s, "SetAnimation")) skeleton_ops::Play(s->player(), 0, name, loop, timeScale, std::move(cb));
}

template <class T>
void Add(T* s, const std::string& name, bool loop, int track, float timeScale,
         MixSkinManager::AnimCallback cb) {
    if (Present(s, "AddAnimation"))
        skeleton_ops::Queue(s->player(), track, name, loop, timeScale, std::move(cb), 0);
}

template <class T>
int Subscribe(T* s, MixSkinManager::EventHandler handler) {
    // An empty handler also gives 0, without a log entry. The controller treats 0 as "nothing to
    // remove".
    if (!Present(s, "SetAnimationStateEvent") || !handler) return 0;
    return s->state().AddEventListener(std::move(handler));
}

}  // namespace

// The pointer type selects the overload at compile time, so a bare nullptr is ambiguous and does
// not compile; a null pointer must have a type.
void MixSkinManager::SetSkinMixSkeleton(World* s, const std::vector<std::string>& skins) {
    Mix(s, skins);
}
void MixSkinManager::SetSkinMixSkeleton(Ui* s, const std::vector<std::string>& skins) {
    Mix(s, skins);
}
void MixSkinManager::SetSkeletonDataAsset(World* s, ng::anim::SkeletonDataPtr d,
                                          const std::vector<std::string>& skins) {
    SetData(s, std::move(d), skins);
}
void MixSkinManager::SetSkeletonDataAsset(Ui* s, ng::anim::SkeletonDataPtr d,
                                          const std::vector<std::string>& skins) {
    SetData(s, std::move(d), skins);
}
void MixSkinManager::SetAnimation(World* s, const std::string& name, bool loop, float timeScale,
                                  AnimCallback cb) {
    Set(s, name, loop, timeScale, std::move(cb));
}
void MixSkinManager::SetAnimation(Ui* s, const std::string& name, bool loop, float timeScale,
                                  AnimCallback cb) {
    Set(s, name, loop, timeScale, std::move(cb));
}
void MixSkinManager::AddAnimation(World* s, const std::string& a, bool loop, int track, float timeScale,
                                  AnimCallback cb) {
    Add(s, a, loop, track, timeScale, std::move(cb));
}
void MixSkinManager::AddAnimation(Ui* s, const std::string& a, bool loop, int track, float timeScale,
                                  AnimCallback cb) {
    Add(s, a, loop, track, timeScale, std::move(cb));
}
int MixSkinManager::SetAnimationStateEvent(World* s, EventHandler h) {
    return Subscribe(s, std::move(h));
}
int MixSkinManager::SetAnimationStateEvent(Ui* s, EventHandler h) {
    return Subscribe(s, std::move(h));
}

void MixSkinManager::ClearAllTrack(World* s) {
    if (!Present(s, "ClearAllTrack")) return;
    s->state().ClearTracks();
    // A world skeleton component may have no skeleton object yet, hence the second check.
    if (ng::anim::Skeleton* sk = s->skeleton()) sk->SetToSetupPose();
}
void MixSkinManager::ClearAllTrack(Ui* s) {
    if (Present(s, "ClearAllTrack")) s->state().ClearTracks();
}
// Only the track is cleared and the pose stays, whereas
// CharacterAnimationController::ClearTrack(int) also returns to the setup pose.
void MixSkinManager::ClearTrack(World* s, int track) {
    if (Present(s, "ClearTrack")) s->state().ClearTrack(track);
}
void MixSkinManager::ClearTrack(Ui* s, int track) {
    if (Present(s, "ClearTrack")) s->state().ClearTrack(track);
}
void MixSkinManager::ClearTrackAdd(World* s) {
    if (Present(s, "ClearTrackAdd")) skeleton_ops::ClearTracksAbove0(s->player());
}
void MixSkinManager::ClearTrackAdd(Ui* s) {
    if (Present(s, "ClearTrackAdd")) skeleton_ops::ClearTracksAbove0(s->player());
}
bool MixSkinManager::HasAnimation(World* s, const std::string& n) {
    return s && s->player().HasAnimation(n);
}
bool MixSkinManager::HasAnimation(Ui* s, const std::string& n) {
    return s && s->player().HasAnimation(n);
}
bool MixSkinManager::IsCurrentAnimation(World* s, const std::string& n) {
    return s && skeleton_ops::IsCurrent(s->player(), n);
}
bool MixSkinManager::IsCurrentAnimation(Ui* s, const std::string& n) {
    return s && skeleton_ops::IsCurrent(s->player(), n);
}
float MixSkinManager::GetDurationOfAnimation(World* s, const std::string& n) {
    return s ? skeleton_ops::Duration(s->player(), n) : 0.0f;
}
float MixSkinManager::GetDurationOfAnimation(Ui* s, const std::string& n) {
    return s ? skeleton_ops::Duration(s->player(), n) : 0.0f;
}
// An empty d is never "the same", even for a skeleton that has no data itself.
bool MixSkinManager::IsSameSkeletonDataAsset(World* s, const ng::anim::SkeletonDataPtr& d) {
    return s && d && s->skeletonData() == d;
}
bool MixSkinManager::IsSameSkeletonDataAsset(Ui* s, const ng::anim::SkeletonDataPtr& d) {
    return s && d && s->skeletonData() == d;
}
// Reaches track 0 only; animations added on higher tracks keep their speed.
void MixSkinManager::SetTimeScaleCurrentAnim(World* s, float v) {
    if (Present(s, "SetTimeScaleCurrentAnim")) skeleton_ops::SetTrackTimeScale(s->player(), 0, v);
}
void MixSkinManager::SetTimeScaleCurrentAnim(Ui* s, float v) {
    if (Present(s, "SetTimeScaleCurrentAnim")) skeleton_ops::SetTrackTimeScale(s->player(), 0, v);
}
// Sets alpha in one step; a gradual change is the job of
// CharacterAnimationController::SetFadeOpacity.
void MixSkinManager::SetOpacity(World* s, float a) {
    if (Present(s, "SetOpacity")) skeleton_ops::SetAlpha(s->player(), a);
}
void MixSkinManager::SetOpacity(Ui* s, float a) {
    if (Present(s, "SetOpacity")) skeleton_ops::SetAlpha(s->player(), a);
}
