#pragma once
// PopupAnimatorController: opens and closes a popup with its "OpenPopup" and "ClosePopup"
// animations, blocks clicks while a close runs, and tells the popup when an open or close has
// ended (the popup pops itself in its end-of-close callback).
//
// Missing pieces are made at creation: a UIAnimator with the two default animations (the body
// grows in and fades in, shrinks and fades out), a CanvasGroup for the opacity and a full-screen
// transparent click blocker. A template may give its own animator clips instead.
// When the app regains focus while an open or close runs, the animation is played again one frame
// later from where it was. Main thread only; owned by the popup's object.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace ng::ui {
class CanvasGroup;
class RectTransform;
class UIAnimator;
}  // namespace ng::ui

class PopupAnimatorController : public ng::Component {
  public:
    static constexpr const char* kOpenState = "OpenPopup";
    static constexpr const char* kCloseState = "ClosePopup";

    ng::ui::UIAnimator* animator = nullptr;
    ng::ui::CanvasGroup* canvasGroup = nullptr;
    ng::GameObject* blockClickObj = nullptr;
    ng::ui::RectTransform* mainContentRect = nullptr;
    std::function<void()> eventEndAnimOpenPopup;
    std::function<void()> eventEndAnimClosePopup;
    std::function<void()> eventStartAnimClosePopup;
    bool isOpenAnimRuning = false;
    bool isCloseAnimRuning = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void OpenAnimator();
    void CloseAnimator();
    void SetEventEndAnimOpenPopup(std::function<void()> a) { eventEndAnimOpenPopup = std::move(a); }
    void SetEventEndAnimClosePopup(std::function<void()> a) { eventEndAnimClosePopup = std::move(a); }
    void SetEventStartAnimClosePopup(std::function<void()> a) { eventStartAnimClosePopup = std::move(a); }

    // Animation events.
    void StartEventAnimOpenPopup() {}
    void EndEventAnimOpenPopup();
    void StartEventAnimClosePopup();
    void EndEventAnimClosePopup();

    void Shake(float duration, ng::Vec2 strength, int vibratio, float randomness, ng::Ease easeMove);

    // Durations of the default animations, seconds.
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kCloseSeconds = 0.2f;

  private:
    enum class Pending { None, Open, Close, Resume };
    void Request(Pending p);
    void SetOpacity(float a);
    void ShowBlocker(bool on);
    void AddDefaultClips();

    Pending pending_ = Pending::None;
    uint64_t pendingFrame_ = 0;
    std::string resumeState_;
    float resumeTime_ = 0;
    bool hadFocus_ = true;
};
