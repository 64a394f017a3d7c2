/*
 * Runs a popup's open and close in two steps. OpenAnimator and CloseAnimator enable the animator
 * and leave a pending request; OnUpdate starts the matching clip on a later frame. The animator's
 * onEvent then leads to the Start and End handlers, which move the click blocker, switch the
 * animator off again and call the popup's callbacks. OnCreate has to run first, since the other
 * methods use the animator and canvas group it finds or makes. Shake is separate and moves the
 * body with a tween.
 */
#include "game/feedback/popup_animator_controller.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_animator.h"

using ng::Vec2;

void PopupAnimatorController::OnCreate() {
    ng::GameObject& self = gameObject();
    if (!canvasGroup) canvasGroup = self.GetComponent<ng::ui::CanvasGroup>();
    if (!canvasGroup) canvasGroup = self.AddComponent<ng::ui::CanvasGroup>();
    if (!mainContentRect) {
        ng::Transform* body = self.transform().Find("Main");
        mainContentRect = body ? body->gameObject().GetComponent<ng::ui::RectTransform>() : nullptr;
    }
    if (!blockClickObj) {
        blockClickObj = engine().CreateObject("BlockClick", &self);
        ng::ui::EnsureRect(*blockClickObj).Stretch();
        auto* img = blockClickObj->AddComponent<ng::ui::Image>();
        img->color = ng::Color::Clear();
        blockClickObj->SetActive(false);
    }
    if (!animator) animator = self.GetComponent<ng::ui::UIAnimator>();
    if (!animator) animator = self.AddComponent<ng::ui::UIAnimator>();
    AddDefaultClips();
    // The clip events are the only link from the animator back to this class: the start and end of
    // each of the two states go to their handler, and other states are ignored.
    animator->onEvent = [this](const std::string& state, bool atEnd) {
        if (state == kOpenState) {
            if (atEnd)
                EndEventAnimOpenPopup();
            else
                StartEventAnimOpenPopup();
        } else if (state == kCloseState) {
            if (atEnd)
                EndEventAnimClosePopup();
            else
                StartEventAnimClosePopup();
        }
    };
    // The animator stays off between animations; a request switches it on and the end handlers
    // switch it off.
    animator->SetEnabled(false);
}

// Adds a default clip only where the animator has none of that name. The clips keep the body and
// group pointers as they are now, so later changes to mainContentRect or canvasGroup don't reach
// them.
void PopupAnimatorController::AddDefaultClips() {
    ng::ui::RectTransform* body = mainContentRect;
    ng::ui::CanvasGroup* group = canvasGroup;
    auto scaleBody = [body](float s) {
        if (body) body->transform().SetLocalScale({s, s, 1});
    };
    if (!animator->HasClip(kOpenState))
        animator->AddClip({kOpenState, kOpenSeconds, [=](float t) {
                               // OutBack overshoots, so the body grows from 0.7 to slightly over 1
                               // and settles at 1.
                               scaleBody(0.7f + 0.3f * ng::EaseEvaluate(ng::Ease::OutBack, t));
                               // Opacity is full at 60% of the clip, 0.18 s of the 0.3 s; at t =
                               // 0.3 it is 0.5.
                               if (group) group->alpha = ng::math::Clamp01(t / 0.6f);
                           }});
    if (!animator->HasClip(kCloseState))
        animator->AddClip({kCloseState, kCloseSeconds, [=](float t) {
                               // Shrinks slowly at first, from 1 to 0.8: at t = 0.5 InQuad gives
                               // 0.25, so the scale is 0.95.
                               scaleBody(1.0f - 0.2f * ng::EaseEvaluate(ng::Ease::InQuad, t));
                               if (group) group->alpha = 1.0f - t;
                           }});
}

void PopupAnimatorController::OnEnable() {
    // The popup counts as opening from the moment it is enabled, even before OpenAnimator is
    // called.
    isOpenAnimRuning = true;
    isCloseAnimRuning = false;
}

void PopupAnimatorController::OnDisable() {
    isOpenAnimRuning = false;
    isCloseAnimRuning = false;
    // A request left over from before the disable must not start a clip when the popup is enabled
    // again.
    pending_ = Pending::None;
    if (animator) {
        animator->Stop();
        animator->SetEnabled(false);
    }
}

void PopupAnimatorController::SetOpacity(float a) {
    if (canvasGroup) canvasGroup->alpha = a;
}

void PopupAnimatorController::ShowBlocker(bool on) {
    if (!blockClickObj) return;
    // The last sibling is drawn on top, so the blocker covers the body as well.
    if (on) blockClickObj->transform().SetAsLastSibling();
    blockClickObj->SetActive(on);
}

// Holds one request at a time: a close asked for in the same frame as an open replaces it.
void PopupAnimatorController::Request(Pending p) {
    pending_ = p;
    pendingFrame_ = engine().time().frameCount;
}

void PopupAnimatorController::OpenAnimator() {
    isOpenAnimRuning = true;
    // The clip starts a frame later at the earliest; until then the popup would show at full size,
    // so it is kept invisible.
    SetOpacity(0);
    animator->SetEnabled(true);
    Request(Pending::Open);
}

void PopupAnimatorController::CloseAnimator() {
    isCloseAnimRuning = true;
    animator->SetEnabled(true);
    Request(Pending::Close);
}

void PopupAnimatorController::OnUpdate() {
    auto* input = engine().GetSystem<ng::InputSystem>();
    const bool focus = !input || input->hasFocus();
    // True only in the frame focus comes back. State and time are read now, because the replay
    // itself waits for a later frame.
    if (focus && !hadFocus_ && (isOpenAnimRuning || isCloseAnimRuning) && animator->isPlaying()) {
        resumeState_ = animator->currentState();
        resumeTime_ = animator->normalizedTime();
        Request(Pending::Resume);
    }
    hadFocus_ = focus;

    // A request made in frame 100 is held back while the count is 100 and can start from frame
    // 101.
    if (pending_ == Pending::None || engine().time().frameCount <= pendingFrame_) return;
    if (!animator->enabled()) return;  // waits for the next frame in which it is enabled
    const Pending p = pending_;
    // Cleared before Play, so a request made while the clip starts is not wiped out.
    pending_ = Pending::None;
    if (p == Pending::Open) {
        SetOpacity(1);
        animator->Play(kOpenState, 0);
    } else if (p == Pending::Close) {
        animator->Play(kCloseState, 0);
    } else {
        animator->Play(resumeState_, resumeTime_);
    }
}

void PopupAnimatorController::EndEventAnimOpenPopup() {
    ShowBlocker(false);
    animator->SetEnabled(false);
    if (eventEndAnimOpenPopup) eventEndAnimOpenPopup();
    isOpenAnimRuning = false;
}

void PopupAnimatorController::StartEventAnimClosePopup() {
    ShowBlocker(true);
    if (eventStartAnimClosePopup) eventStartAnimClosePopup();
}

void PopupAnimatorController::EndEventAnimClosePopup() {
    // The default close clip ends at opacity 0; this makes the group visible again for its next
    // use.
    SetOpacity(1);
    ShowBlocker(false);
    animator->SetEnabled(false);
    // The callback may pop and destroy this popup, so the token is taken first and the member is
    // written only if the component is still alive.
    auto token = Token();
    if (eventEndAnimClosePopup) eventEndAnimClosePopup();
    if (token->alive) isCloseAnimRuning = false;
}

// Works out a list of fading offsets up front, then lets one tween walk through them. The body's
// resting place is taken to be anchored position zero: it is put there before the shake and ends
// there.
void PopupAnimatorController::Shake(float duration, Vec2 strength, int vibratio, float randomness,
                                    ng::Ease easeMove) {
    ng::ui::RectTransform* body = mainContentRect;
    if (!body) return;
    engine().tweens().Kill(body);
    body->SetAnchoredPosition({});
    auto offsets = std::make_shared<std::vector<Vec2>>();
    // vibratio is shakes per second: 10 over 0.5 s gives 5 steps, with fades of 1, 0.8, 0.6, 0.4
    // and 0.2. At least one step keeps the fade's division valid.
    const int steps = std::max(1, static_cast<int>(std::round(static_cast<float>(vibratio) * duration)));
    float angle = engine().random().Range(0.0f, 360.0f);
    for (int i = 0; i < steps; ++i) {
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
        // Half a turn throws the body to the opposite side each step; randomness bends that by up
        // to so many degrees either way.
        angle += 180.0f + engine().random().Range(-randomness, randomness);
        const Vec2 dir = ng::math::Rotate({1, 0}, angle);
        offsets->push_back({dir.x * strength.x * fade, dir.y * strength.y * fade});
    }
    offsets->push_back({0, 0});
    ng::tween::Value(
        engine(), 0, 1, duration,
        [body, offsets](float p) {
            // An ease may leave 0..1, so p is clamped before it becomes an index. With 6 offsets,
            // p = 0.5 gives f = 2.5: halfway between offsets 2 and 3.
            const float f = ng::math::Clamp01(p) * static_cast<float>(offsets->size() - 1);
            const size_t i = std::min(static_cast<size_t>(f), offsets->size() - 1);
            const size_t j = std::min(i + 1, offsets->size() - 1);
            body->SetAnchoredPosition(Vec2::Lerp((*offsets)[i], (*offsets)[j], f - static_cast<float>(i)));
        })
        .SetEase(easeMove)
        .SetUpdate(true)
        .SetTarget(body, body->Token());
}
