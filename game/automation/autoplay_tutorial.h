#pragma once
// AutoplayTutorial: plays a night's first-time tutorial (the scenes "TutorialScene" and
// "TutorialMode3Scene") through the player's own controls, following its steps as a player follows
// the hints: walk to the goal the hint points at, tap the highlighted button, solve the water jug,
// walk out through the opened gate. Each action runs as a short script (walk, stick, click), so the
// stick and the buttons are driven the way a player's thumb drives them. Main thread only.
#include <memory>
#include <string>

namespace ng {
class Engine;
}
class ScriptDriver;

class AutoplayTutorial {
  public:
    // A step whose action has not moved the tutorial on is acted on again after this long.
    static constexpr double kRetrySeconds = 3.0;

    explicit AutoplayTutorial(ng::Engine& engine);
    ~AutoplayTutorial();
    AutoplayTutorial(const AutoplayTutorial&) = delete;
    AutoplayTutorial& operator=(const AutoplayTutorial&) = delete;

    // Call after each frame while a tutorial scene is active.
    void OnFrame();

  private:
    bool Run(const std::string& source);

    ng::Engine& engine_;
    std::unique_ptr<ScriptDriver> action_;
    std::string actedOn_;  // the step (and phase) last acted on
    double actedAt_ = -1;
};
