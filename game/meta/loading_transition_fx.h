#pragma once
// LoadingTransitionFX: the loading curtain drawn over everything while a scene changes. It comes
// in ("LoadingTransitionIn"), shows a fill bar that SceneLoadManager drives, a survivor in a
// random skin running on the spot and the version label, and goes out ("LoadingTransitionOut").
// Both animations run on real time and call back at their ends.
//
// Process-wide (kept across scene changes) on its own canvas, above every screen and the toast
// line; it takes every touch while it shows. Main thread only.
#include <functional>
#include <string>

#include "game/foundation/mono_singletons.h"

namespace ng::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}

class LoadingTransitionFX : public SceneSingleton<LoadingTransitionFX> {
  public:
    static constexpr const char* kInState = "LoadingTransitionIn";
    static constexpr const char* kOutState = "LoadingTransitionOut";
    static constexpr float kInSeconds = 0.3f;
    static constexpr float kOutSeconds = 0.35f;

    // Where the curtain stands, for the dump and tests.
    enum class State { Hidden, In, Shown, Out };

    ng::GameObject* panel = nullptr;  // the curtain itself; inactive while hidden
    ng::ui::Image* fillProgressImage = nullptr;
    hud::SkeletonPicture* characterSkeleton = nullptr;
    ng::ui::Text* versionText = nullptr;
    std::function<void()> callBackEndAnimInEvent;
    std::function<void()> callBackEndAnimOutEvent;

    void OnCreate() override;

    // Curtain in: a random runner, fill 0, then the in animation; callBack at its end.
    void ActiveLoading(std::function<void()> callBack);
    // Tweens the fill to percent at speed fill units a second (InOutQuad, real time).
    void FillLoading(float percent, float speed, std::function<void()> callBack);
    // Curtain out; callBack at the end of the out animation.
    void DisableLoading(std::function<void()> callBack);
    void EndLoadingInAnimEvent();
    void EndLoadingOutAnimEvent();
    void RandomSkinCharacter();
    void UpdateVersionText();

    State state() const { return state_; }
    static const char* ToString(State s);
    float fillAmount() const;
    // The skin and run animation the runner shows ("Char/B7", "run3").
    const std::string& runnerSkin() const { return runnerSkin_; }
    const std::string& runnerAnimation() const { return runnerAnimation_; }

  private:
    void Build();
    void Play(const char* stateName);

    ng::ui::CanvasGroup* group_ = nullptr;
    State state_ = State::Hidden;
    int playId_ = 0;  // the animation running; a newer one makes the older one's end a no-op
    std::string runnerSkin_, runnerAnimation_;
};
