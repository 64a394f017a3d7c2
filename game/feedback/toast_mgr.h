#pragma once
// ToastMgr: the short message line ("NEW MODE UNLOCKED!!!", "You got 100 coins"). Show() may be
// called from any thread: the message waits in a locked queue until the main thread's next frame,
// where the panel is shown with every present text field set to it, and fades out by itself.
// Without a panel from a template it builds its own: a pill at the top of the screen, drawn above
// every screen.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "game/foundation/mono_singletons.h"

namespace ng::ui {
class CanvasGroup;
class Text;
}  // namespace ng::ui

class ToastMgr : public SceneSingleton<ToastMgr> {
  public:
    static constexpr float kFadeIn = 0.2f, kHold = 1.6f, kFadeOut = 0.4f;

    ng::GameObject* panel = nullptr;
    ng::ui::Text* toastText = nullptr;
    ng::ui::Text* toastTextmesh = nullptr;

    void OnCreate() override;
    void OnUpdate() override;

    // callBack is accepted and not used.
    static void Show(const std::string& mess, std::function<void()> callBack = {});
    // Messages waiting for the main thread (tests).
    static size_t PendingCount();
    static void ClearPendingForTests();

    float shownFor() const { return shownFor_; }

  private:
    void BuildPanel();
    void Display(const std::string& mess);

    static std::mutex& Mutex();
    static std::vector<std::string>& Queue();

    ng::ui::CanvasGroup* group_ = nullptr;
    float shownFor_ = -1;  // seconds since shown; -1 when hidden
};
