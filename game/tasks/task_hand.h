#pragma once
// TaskHand: the tutorial hand of a task popup, shown at the end of the opening over the first
// control to use. It sits on the popup's root (always active while the popup is), so hiding the
// hand object only hides it: its loop goes on until the popup goes away.
//   Tap        a pointing hand that bobs in place
//   Skeleton   the skeleton hand loop: "hand_on" once, then "hand_loop" looping and, 0.5 s of game
//              time later, "hand_off" once; when that ends, from the start again
//   Clip       a named UIAnimator clip on the hand object, looping ("MonitorTreeTut")
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ng::anim {
class SkeletonGraphic;
}
namespace ng::ui {
class UIAnimator;
}

class TaskHand : public ng::Component {
  public:
    enum class Style { Tap, Skeleton, Clip };
    static constexpr const char* kSkeleton = "task_hand";
    static constexpr float kEndHoldSeconds = 0.5f;

    Style style = Style::Tap;
    ng::GameObject* handObject = nullptr;
    ng::anim::SkeletonGraphic* skeleton = nullptr;
    ng::ui::UIAnimator* animator = nullptr;
    std::string clipName;

    // The end of an opening: shows the hand and (re)starts its motion.
    void Play();
    // Shows or hides the hand object only.
    void Show(bool shown);
    bool shown() const;
    // The animation the skeleton hand plays now ("" for other styles).
    std::string currentAnimation() const;

    void OnDisable() override;

  private:
    void HandOn();
    ng::Routine EndHold();
    ng::Routine Bob();
    ng::Routine LoopClip();
    ng::Vec2 home_{};
    bool haveHome_ = false;
};
