/*
 * Gives world and UI skeletons the same behaviour by sending both overloads of an operation
 * through one shared body. The overloads settle the skeleton type; the templates or the overloads
 * themselves test for null, then pass the skeleton's player to skeleton_ops or clear tracks on its
 * animation state directly. Operations that change a skeleton log a warning on null, while the
 * duration and current-animation queries answer 0 or false in silence. Nothing is stored here
 * between calls.
 */
#include "game/characters/skeleton_controller.h"

#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/log.h"
#include "game/characters/skeleton_ops.h"

namespace {

// Catches only a null pointer; whether the skeleton has usable data is left to the steps that
// follow. The op text is the public method's name, so the log tells which call came without a
// skeleton.
template <class T>
bool Present(T* skeleton, const char* op) {
    if (skeleton) return true;
    ng::log::Warning(std::string("SkeletonController.") + op + ": no skeleton");
    return false;
}

template <class T>
void Play(T* s, int track, const std::string& name, bool loop, float timeScale,
          SkeletonController::AnimCallback cb) {
    // The result of skeleton_ops::Play is dropped, so a name the data lacks is not logged here and
    // cb is destroyed without being called.
    if (Present(s, "PlayAnim")) skeleton_ops::Play(s->player(), track, name, loop, timeScale, std::move(cb));
}

template <class T>
void Mix(T* s, const std::vector<std::string>& skins) {
    if (Present(s, "MixSkin")) skeleton_ops::Dress(s->player(), skins, "mix");
}

template <class T>
void Add(T* s, const std::string& name, bool loop, int track, float timeScale,
         SkeletonController::AnimCallback cb, float delay) {
    // Queue takes the track before the loop flag, the reverse of this signature. An int and a bool
    // convert to each other silently, so a swapped pair would still compile.
    if (Present(s, "AddAnimation"))
        skeleton_ops::Queue(s->player(), track, name, loop, timeScale, std::move(cb), delay);
}

template <class T>
void SetData(T* s, ng::anim::SkeletonDataPtr data, const std::string& skin) {
    if (!Present(s, "SetSkeletonDataAsset")) return;
    s->SetSkeletonData(std::move(data));
    // Fetched after the swap, so the skin below is looked up in the new data.
    ng::anim::Skeleton* sk = s->skeleton();
    if (!sk) return;
    // An empty skin name skips the change of skin. An unknown one is only logged, and the slots
    // are reset in either case.
    if (!skin.empty() && !sk->SetSkin(skin))
        ng::log::Warning("SkeletonController.SetSkeletonDataAsset: skeleton \"" + sk->data().name +
                         "\" has no skin \"" + skin + "\"");
    sk->SetSlotsToSetupPose();
}

template <class T>
void ClearAll(T* s) {
    if (!Present(s, "ClearAllTrack")) return;
    // Tracks go first, so no entry is left to pose the skeleton again after the reset.
    s->state().ClearTracks();
    if (ng::anim::Skeleton* sk = s->skeleton()) sk->SetToSetupPose();
}

}  // namespace

void SkeletonController::PlayAnim(World* s, int track, const std::string& name, bool loop, float timeScale,
                                  AnimCallback cb) {
    Play(s, track, name, loop, timeScale, std::move(cb));
}
void SkeletonController::PlayAnim(Ui* s, int track, const std::string& name, bool loop, float timeScale,
                                  AnimCallback cb) {
    Play(s, track, name, loop, timeScale, std::move(cb));
}
void SkeletonController::MixSkin(World* s, const std::vector<std::string>& skins) {
    Mix(s, skins);
}
void SkeletonController::MixSkin(Ui* s, const std::vector<std::string>& skins) {
    Mix(s, skins);
}
void SkeletonController::AddAnimation(World* s, const std::string& animation, bool loop, int track,
                                      float timeScale, AnimCallback cb, float delay) {
    Add(s, animation, loop, track, timeScale, std::move(cb), delay);
}
void SkeletonController::AddAnimation(Ui* s, const std::string& animation, bool loop, int track,
                                      float timeScale, AnimCallback cb, float delay) {
    Add(s, animation, loop, track, timeScale, std::move(cb), delay);
}
void SkeletonController::SetSkeletonDataAsset(World* s, ng::anim::SkeletonDataPtr data,
                                              const std::string& skin) {
    SetData(s, std::move(data), skin);
}
void SkeletonController::SetSkeletonDataAsset(Ui* s, ng::anim::SkeletonDataPtr data,
                                              const std::string& skin) {
    SetData(s, std::move(data), skin);
}
void SkeletonController::ClearTrack(World* s, int track) {
    // Unlike ClearAllTrack, this asks for no setup pose afterwards.
    if (Present(s, "ClearTrack")) s->state().ClearTrack(track);
}
void SkeletonController::ClearTrack(Ui* s, int track) {
    if (Present(s, "ClearTrack")) s->state().ClearTrack(track);
}
void SkeletonController::ClearAllTrack(World* s) {
    ClearAll(s);
}
void SkeletonController::ClearAllTrack(Ui* s) {
    ClearAll(s);
}
float SkeletonController::GetDurationOfAnimation(World* s, const std::string& name) {
    // Null gives 0, the same answer as for an unknown name, so a caller cannot tell the two apart.
    return s ? skeleton_ops::Duration(s->player(), name) : 0.0f;
}
float SkeletonController::GetDurationOfAnimation(Ui* s, const std::string& name) {
    return s ? skeleton_ops::Duration(s->player(), name) : 0.0f;
}
bool SkeletonController::IsCurrentAnimation(World* s, const std::string& name) {
    return s && skeleton_ops::IsCurrent(s->player(), name);
}
bool SkeletonController::IsCurrentAnimation(Ui* s, const std::string& name) {
    return s && skeleton_ops::IsCurrent(s->player(), name);
}
