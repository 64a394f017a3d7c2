/*
 * Puts a null-checked layer between a character and its skeleton, passing the work on to
 * skeleton_ops and MixSkinManager. Operations fetch the skeleton afresh through its handle each
 * time, because it can be swapped or destroyed between calls. Requests that come too early are
 * parked in pending_ and finished by a routine named after the request, so a newer request can
 * stop the older one. Track 0 requests share currentAnimationState, which decides whether
 * SetAnimation does anything; code that replaces the skeleton or its data must clear it. Fades run
 * as a routine too, with their callback held in fadeDone_.
 */
#include "game/characters/character_animation_controller.h"

#include <cmath>

#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/characters/mix_skin_manager.h"
#include "game/characters/skeleton_ops.h"

namespace {
// A lerp by a fraction of the remaining distance gets closer each frame without arriving, so the
// fade needs a distance at which it counts as done. Fading from 1 to 0 with a step of 0.1 gives
// 0.9, 0.81, 0.729 and so on, and snaps to 0 on the 29th frame, when the value is about 0.047.
constexpr float kFadeSnap = 0.05f;
// These values index kRoutineNames, so both lists must keep the same order.
enum Kind { kSkin, kOrder, kLayer };
const char* const kRoutineNames[] = {"SetSkin", "SetOrderLayer", "SetSortingLayer"};
}  // namespace

// Looks for a skeleton among the children only when none was assigned, so one set beforehand is
// kept.
void CharacterAnimationController::OnCreate() {
    if (!characterSkeleton)
        characterSkeleton = gameObject().GetComponentInChildren<ng::anim::SkeletonRenderer>(true);
}

// Searches again for a skeleton that was not there at creation. meshSkeleton is filled here, not
// in OnCreate, so it is unset until the component starts.
void CharacterAnimationController::OnStart() {
    if (!characterSkeleton)
        characterSkeleton = gameObject().GetComponentInChildren<ng::anim::SkeletonRenderer>(true);
    meshSkeleton = characterSkeleton;
}

void CharacterAnimationController::OnDestroy() {
    Unsubscribe();
}

// A null op asks without logging. warned_ is shared by all operations, so only the first one that
// fails is named in the log; it is mutable because const methods may come through here.
ng::anim::SkeletonRenderer* CharacterAnimationController::Skeleton(const char* op) const {
    ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
    if (!s && op && !warned_) {
        warned_ = true;
        ng::log::Warning("CharacterAnimationController on " + gameObject().name() + ": " + op +
                         " without a skeleton");
    }
    return s;
}

// Stricter than a non-null handle: the component may exist before it has its data, and valid()
// tells the two apart.
bool CharacterAnimationController::SkeletonReady() const {
    ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
    return s && s->valid();
}

// --- events ---

void CharacterAnimationController::Unsubscribe() {
    // The listener is removed from the skeleton it was added to, since characterSkeleton may point
    // to another one by now. If the old skeleton is gone, only the record is reset.
    if (ng::anim::SkeletonRenderer* old = subscribedTo_.Get(); old && subscription_)
        old->state().RemoveEventListener(subscription_);
    subscribedTo_.Reset();
    subscription_ = 0;
}

void CharacterAnimationController::SetAnimationStateEvent(EventHandler handler) {
    ng::anim::SkeletonRenderer* s = Skeleton("SetAnimationStateEvent");
    // Runs before the checks below, so an empty handler, or a call without a skeleton, still ends
    // the earlier subscription.
    Unsubscribe();
    if (!s || !handler) return;
    subscription_ = MixSkinManager::SetAnimationStateEvent(s, std::move(handler));
    subscribedTo_ = ng::Handle<ng::anim::SkeletonRenderer>(s);
}

// --- animations ---

void CharacterAnimationController::Play(const std::string& name, bool loop, float timeScale,
                                        AnimCallback cb) {
    // Stored before the skeleton is looked up, so the name counts as current even if nothing could
    // be played.
    currentAnimationState = name;
    if (ng::anim::SkeletonRenderer* s = Skeleton("SetAnimation"))
        skeleton_ops::Play(s->player(), 0, name, loop, timeScale, std::move(cb));
}

void CharacterAnimationController::SetAnimation(const std::string& name, bool loop, float timeScale,
                                                AnimCallback cb) {
    // A repeated name drops the whole request: the new loop flag and time scale are not applied,
    // and cb is not called.
    if (name == currentAnimationState) return;
    Play(name, loop, timeScale, std::move(cb));
}

void CharacterAnimationController::SetAnimationWithLoopCount(const std::string& name, bool loop,
                                                             float timeScale, AnimCallback cb) {
    Play(name, loop, timeScale, std::move(cb));
}

// Leaves currentAnimationState alone, so an animation queued here on track 0 does not stop
// SetAnimation from accepting the same name.
void CharacterAnimationController::AddAnimation(const std::string& animation, bool loop, int track,
                                                float timeScale, AnimCallback cb) {
    if (ng::anim::SkeletonRenderer* s = Skeleton("AddAnimation"))
        skeleton_ops::Queue(s->player(), track, animation, loop, timeScale, std::move(cb), 0);
}

// --- requests that wait for the skeleton ---

ng::Routine CharacterAnimationController::AfterSkeleton(int kind) {
    // Skins need the data; sorting only needs the renderer.
    const ng::WaitUntil ready{
        [this, kind] { return kind == kSkin ? SkeletonReady() : characterSkeleton.Get() != nullptr; }};
    // The request itself is read from pending_ only after this wait.
    co_await ready;
    ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
    if (!s) co_return;
    if (kind == kSkin)
        MixSkinManager::SetSkinMixSkeleton(s, pending_.skins);
    else if (kind == kOrder)
        s->sortingOrder = pending_.order;
    else
        s->SetSortingLayer(pending_.layer);
}

void CharacterAnimationController::SetSkin(const std::vector<std::string>& skins) {
    // Stopping comes first even when the skins can be applied at once. Otherwise, if A is still
    // waiting when the skeleton gets its data and B is then applied directly, the old routine
    // would resume and dress the figure in A again.
    StopRoutine(kRoutineNames[kSkin]);
    if (SkeletonReady()) {
        MixSkinManager::SetSkinMixSkeleton(characterSkeleton.Get(), skins);
        return;
    }
    pending_.skins = skins;
    StartRoutine(AfterSkeleton(kSkin), kRoutineNames[kSkin]);
}

void CharacterAnimationController::SetOrderLayer(int order) {
    StopRoutine(kRoutineNames[kOrder]);
    // The order lives on the renderer component, so this does not wait for the skeleton data as
    // SetSkin does.
    if (ng::anim::SkeletonRenderer* s = characterSkeleton.Get()) {
        s->sortingOrder = order;
        return;
    }
    pending_.order = order;
    StartRoutine(AfterSkeleton(kOrder), kRoutineNames[kOrder]);
}

void CharacterAnimationController::SetSortingLayer(const std::string& layer) {
    StopRoutine(kRoutineNames[kLayer]);
    if (ng::anim::SkeletonRenderer* s = characterSkeleton.Get()) {
        s->SetSortingLayer(layer);
        return;
    }
    pending_.layer = layer;
    StartRoutine(AfterSkeleton(kLayer), kRoutineNames[kLayer]);
}

// The call may run before this method returns, so the caller must be ready for it beforehand. The
// waiting routine has no name, so several waits can be open together and a later one does not
// replace an earlier one.
void CharacterAnimationController::WaitSkeleton(AnimCallback call) {
    if (!call) return;
    if (SkeletonReady()) {
        call();
        return;
    }
    // The lambda captures nothing and takes its data as parameters, because a coroutine copies its
    // parameters into its own frame. Captures would live in the lambda object, which is destroyed
    // at the end of this statement while the routine is still waiting.
    StartRoutine([](CharacterAnimationController* self, AnimCallback cb) -> ng::Routine {
        const ng::WaitUntil ready{[self] { return self->SkeletonReady(); }};
        co_await ready;
        cb();
    }(this, std::move(call)));
}

void CharacterAnimationController::ChangeSkeletonDataAsset(ng::anim::SkeletonDataPtr data,
                                                           const std::vector<std::string>& skins) {
    // Unlike SetSkin, nothing is kept for later: without a skeleton the data and skins are
    // dropped.
    ng::anim::SkeletonRenderer* s = Skeleton("ChangeSkeletonDataAsset");
    if (!s) return;
    MixSkinManager::SetSkeletonDataAsset(s, std::move(data), skins);
    // The tracks are gone; the old name must not silence the next request for it.
    currentAnimationState.clear();
}

// Only the handles move; the previous skeleton is not stopped or hidden. Forgetting the name lets
// the animation that was current start on the new skeleton.
void CharacterAnimationController::ChangeCharacterSkeleton(ng::anim::SkeletonRenderer* skeleton) {
    characterSkeleton = ng::Handle<ng::anim::SkeletonRenderer>(skeleton);
    meshSkeleton = characterSkeleton;
    currentAnimationState.clear();
}

// --- look ---

float CharacterAnimationController::alpha() const {
    ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
    return s && s->skeleton() ? s->skeleton()->color.a : 0.0f;
}

void CharacterAnimationController::SetOpacity(float a) {
    if (ng::anim::SkeletonRenderer* s = Skeleton("SetOpacity")) skeleton_ops::SetAlpha(s->player(), a);
}

// Waits a frame before the first change, so alpha never moves inside the SetFadeOpacity call.
// Alpha is read back from the skeleton each time, so a SetOpacity during the fade becomes its new
// starting point.
ng::Routine CharacterAnimationController::FadeRoutine(float target, float speed) {
    for (;;) {
        co_await ng::NextFrame{};
        ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
        // Losing the skeleton ends the fade without calling fadeDone_.
        if (!s || !s->skeleton()) co_return;
        // Clamping keeps a long frame from overshooting: speed 5 at 0.02 s gives a step of 0.1,
        // while 0.5 s would give 2.5 and is cut to 1, landing on the target. A speed of 0 gives
        // step 0, so the fade ends only if alpha is already within kFadeSnap.
        float step = std::min(1.0f, std::max(0.0f, speed * engine().time().deltaTime));
        float a = ng::math::Lerp(alpha(), target, step);
        if (std::fabs(a - target) <= kFadeSnap) {
            SetOpacity(target);
            // The callback is moved out and the member cleared before the call, so a callback that
            // starts another fade can store its own fadeDone_ without it being wiped afterwards.
            AnimCallback done = std::move(fadeDone_);
            fadeDone_ = nullptr;
            if (done) done();
            co_return;
        }
        SetOpacity(a);
    }
}

void CharacterAnimationController::SetFadeOpacity(float targetAlpha, float speed, AnimCallback onComplete) {
    // The running fade stops here even if no new one can start. Its callback is not called: the
    // assignment below replaces it.
    StopRoutine("SetFadeOpacity");
    if (!Skeleton("SetFadeOpacity")) return;
    fadeDone_ = std::move(onComplete);
    StartRoutine(FadeRoutine(targetAlpha, speed), "SetFadeOpacity");
}

void CharacterAnimationController::ActiveSkeleton(bool active) {
    if (ng::anim::SkeletonRenderer* s = Skeleton("ActiveSkeleton")) s->showSkeleton = active;
}

void CharacterAnimationController::SetMask(SpriteMaskInteraction interaction) {
    maskInteraction = interaction;
}

void CharacterAnimationController::SetScaleSkeleton(ng::Vec2 scale) {
    ng::anim::SkeletonRenderer* s = Skeleton("SetScaleSkeleton");
    if (!s || !s->skeleton()) return;
    s->skeleton()->scaleX = scale.x;
    s->skeleton()->scaleY = scale.y;
}

void CharacterAnimationController::SetScaleSkeletonX(float x) {
    ng::anim::SkeletonRenderer* s = Skeleton("SetScaleSkeletonX");
    if (s && s->skeleton()) s->skeleton()->scaleX = x;
}

void CharacterAnimationController::SetScaleSkeletonY(float y) {
    ng::anim::SkeletonRenderer* s = Skeleton("SetScaleSkeletonY");
    if (s && s->skeleton()) s->skeleton()->scaleY = y;
}

// Without a skeleton the answer is the neutral scale 1, 1 rather than zero, so a caller can
// multiply or divide by it.
ng::Vec2 CharacterAnimationController::GetScaleSkeleton() const {
    ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
    if (!s || !s->skeleton()) return {1, 1};
    return {s->skeleton()->scaleX, s->skeleton()->scaleY};
}

// --- time ---

void CharacterAnimationController::SetScaleCurrentAnim(int track, float timeScale) {
    if (ng::anim::SkeletonRenderer* s = Skeleton("SetScaleCurrentAnim"))
        skeleton_ops::SetTrackTimeScale(s->player(), track, timeScale);
}

void CharacterAnimationController::SetTimeScaleCurrentAnim(float value) {
    SetScaleCurrentAnim(0, value);
}

// Sets the renderer's own time scale, whereas SetTimeScaleCurrentAnim changes only track 0.
void CharacterAnimationController::SetTimeScaleMain(float value) {
    if (ng::anim::SkeletonRenderer* s = Skeleton("SetTimeScaleMain")) s->timeScale = value;
}

// --- lookups and clearing ---

float CharacterAnimationController::GetTimeDurationAnimation(const std::string& name) const {
    // Lookups read the handle directly, so asking without a skeleton neither logs nor uses up the
    // single warning.
    ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
    return s ? skeleton_ops::Duration(s->player(), name) : 0.0f;
}

bool CharacterAnimationController::HasAnimation(const std::string& name) const {
    ng::anim::SkeletonRenderer* s = characterSkeleton.Get();
    return s && s->player().HasAnimation(name);
}

bool CharacterAnimationController::IsSameSkeletonDataAsset(const ng::anim::SkeletonDataPtr& data) const {
    return MixSkinManager::IsSameSkeletonDataAsset(characterSkeleton.Get(), data);
}

void CharacterAnimationController::ClearTrack() {
    // Forgotten even when there is no skeleton to clear.
    currentAnimationState.clear();
    ng::anim::SkeletonRenderer* s = Skeleton("ClearTrack");
    if (!s) return;
    s->state().ClearTracks();
    // Clearing tracks leaves the figure in the last pose they applied, so the setup pose is
    // restored explicitly.
    if (s->skeleton()) s->skeleton()->SetToSetupPose();
}

// currentAnimationState is kept, even for track 0. To start the same animation again afterwards,
// use SetAnimationWithLoopCount or call ResetAnimationState first.
void CharacterAnimationController::ClearTrack(int track) {
    ng::anim::SkeletonRenderer* s = Skeleton("ClearTrack");
    if (!s) return;
    s->state().ClearTrack(track);
    if (s->skeleton()) s->skeleton()->SetToSetupPose();
}

// Removes what AddAnimation put on the higher tracks. Track 0 and its recorded name stay, and the
// pose is not reset.
void CharacterAnimationController::ClearTrackAdd() {
    if (ng::anim::SkeletonRenderer* s = Skeleton("ClearTrackAdd"))
        skeleton_ops::ClearTracksAbove0(s->player());
}
