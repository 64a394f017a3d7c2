/*
 * Runs the tutorial hand's motion in one of three styles. Play shows the hand, stops whatever loop
 * was running and starts the one for the current style. Tap and clip are endless routines, while
 * the skeleton style is a ring of animation callbacks and one timed routine that leads back to its
 * start. Disabling the component ends them all.
 */
#include "game/tasks/task_hand.h"

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_animator.h"
#include "game/characters/mix_skin_manager.h"

void TaskHand::Show(bool shown) {
    if (handObject) handObject->SetActive(shown);
}

bool TaskHand::shown() const {
    return handObject && handObject->activeSelf();
}

std::string TaskHand::currentAnimation() const {
    if (!skeleton || !skeleton->valid()) return {};
    const ng::anim::TrackEntry* e = skeleton->state().GetCurrent(0);
    return e ? e->name() : std::string();
}

void TaskHand::Play() {
    Show(true);
    StopAllRoutines();
    switch (style) {
        case Style::Tap:
            StartRoutine(Bob(), "Bob");
            break;
        case Style::Skeleton:
            // The data is loaded on the first play only; later plays reuse the valid skeleton.
            if (skeleton && !skeleton->valid())
                skeleton->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton(kSkeleton));
            HandOn();
            break;
        case Style::Clip:
            StartRoutine(LoopClip(), "Clip");
            break;
    }
}

// Animation callbacks are not routines and survive this call, so HandOn and EndHold test
// isActiveAndEnabled before they go on.
void TaskHand::OnDisable() {
    StopAllRoutines();
}

// HoldAnim: on, loop, off after the hold, and round again while the popup lives.
void TaskHand::HandOn() {
    if (!skeleton || !skeleton->valid()) return;
    // The animation can end after this component is destroyed, so the callback holds a handle, not
    // a bare pointer.
    ng::Handle<TaskHand> self(this);
    MixSkinManager::SetAnimation(skeleton, "hand_on", false, 1, [self] {
        TaskHand* h = self.Get();
        if (!h || !h->isActiveAndEnabled()) return;
        MixSkinManager::SetAnimation(h->skeleton, "hand_loop", true, 1);
        h->StartRoutine(h->EndHold(), "EndHold");
    });
}

ng::Routine TaskHand::EndHold() {
    co_await ng::WaitSeconds{kEndHoldSeconds};
    if (!skeleton) co_return;
    ng::Handle<TaskHand> self(this);
    MixSkinManager::SetAnimation(skeleton, "hand_off", false, 1, [self] {
        if (TaskHand* h = self.Get(); h && h->isActiveAndEnabled()) h->HandOn();
    });
}

// A tap hand presses down and lifts, twice a second.
ng::Routine TaskHand::Bob() {
    auto* rect = handObject ? handObject->GetComponent<ng::ui::RectTransform>() : nullptr;
    if (!rect) co_return;
    // The resting place is stored once. A bob stopped halfway leaves the hand displaced, and
    // reading the position again at the next Play would make it drift.
    if (!haveHome_) {
        home_ = rect->anchoredPosition();
        haveHome_ = true;
    }
    const ng::Vec2 home = home_;
    for (float t = 0;; t += engine().time().deltaTime) {
        // The fraction of t * 2 runs from 0 to 1 each half second. At t = 0.1 phase is 0.2 and dip
        // 0.4, so the hand sits 4 right and 7.2 down at scale 0.968; at t = 0.25 dip peaks at 1.
        const float phase = t * 2.0f - static_cast<float>(static_cast<int>(t * 2.0f));
        const float dip = phase < 0.5f ? phase * 2 : (1 - phase) * 2;
        rect->SetAnchoredPosition({home.x + 10 * dip, home.y - 18 * dip});
        const float s = 1.0f - 0.08f * dip;
        rect->transform().SetLocalScale({s, s, 1});
        co_await ng::NextFrame{};
    }
}

ng::Routine TaskHand::LoopClip() {
    if (!animator || clipName.empty()) co_return;
    for (;;) {
        animator->SetEnabled(true);
        animator->Play(clipName);
        // The animator is captured by value, so the test does not depend on the member while it
        // waits.
        co_await ng::WaitUntil{[a = animator] { return !a->isPlaying(); }};
        co_await ng::WaitSeconds{0.3f};
    }
}
