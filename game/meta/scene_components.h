#pragma once
// Small components of the game's scenes.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "game/foundation/base_ui_menu.h"
#include "game/foundation/mono_singletons.h"

namespace ng::ui {
class Button;
}

// The order of the scenes for LoadNextScene ("the next build index").
const std::vector<std::string>& SceneBuildOrder();

// Waits withDelay seconds from its start, then loads the scene that follows the active one in
// the build order, directly (no curtain). It sits in the boot scene.
class LoadNextScene : public ng::Component {
  public:
    float withDelay = 2;
    void OnStart() override;

  private:
    ng::Routine Run();
};

// Its button loads "GamePlayMenu" directly, without the curtain.
class LoadSceneGame : public ng::Component {
  public:
    ng::ui::Button* button = nullptr;  // defaults to the button on this object
    void OnCreate() override;
};

// Turns its object off 20 seconds after each time it is turned on.
class LoadingPanel : public ng::Component {
  public:
    static constexpr float kHideAfter = 20;
    void OnEnable() override;

  private:
    ng::Routine HideLater();
};

// When started, clears the UI stack and opens the home menu on it.
class MenuSpawner : public ng::Component {
  public:
    void OnStart() override;
};

// The splash screen ("MainUI/SplMenu"): a plain screen.
class SplMenu : public BaseUIMenu {
  public:
    static ng::GameObject* BuildTemplate(ng::Engine& engine);
};

// Keeps its object for the whole run: the first one becomes the instance and survives scene
// changes; a later one destroys its own object.
class SceneKeeper : public ng::Component {
  public:
    static inline ng::Handle<SceneKeeper> instance;
    void OnCreate() override;
};

// A process-wide marker with no behaviour.
class VexloSceneManager : public SingletonMono<VexloSceneManager> {};
