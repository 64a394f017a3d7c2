/*
 * These components decide which scene or screen is up: some load a scene after a delay or a tap,
 * others open, hide or keep objects. The engine's start, create and enable callbacks set them
 * going, and the delayed ones wait in routines on game time. LoadNextScene finds its target by the
 * active scene's name in SceneBuildOrder, so a scene's place in that list decides what follows it.
 */
#include "game/meta/scene_components.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/hud_builder.h"
#include "game/meta/backdrop.h"

const std::vector<std::string>& SceneBuildOrder() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> order = {"Boot",         "SplashScene",   "HomeScene",
                                                   "GamePlayMenu", "TutorialScene", "TutorialMode3Scene"};
    return order;
}

void LoadNextScene::OnStart() {
    StartRoutine(Run(), "LoadNext");
}

ng::Routine LoadNextScene::Run() {
    co_await ng::WaitSeconds{withDelay};
    const auto& order = SceneBuildOrder();
    auto it = std::find(order.begin(), order.end(), engine().activeSceneName());
    // Covers both an unlisted scene and the last one, where it + 1 must not be dereferenced.
    // "Boot" leads to "SplashScene"; "TutorialMode3Scene" only logs the warning.
    if (it == order.end() || it + 1 == order.end()) {
        ng::log::Warning("LoadNextScene: no scene after " + engine().activeSceneName());
        co_return;
    }
    engine().LoadScene(*(it + 1));
}

void LoadSceneGame::OnCreate() {
    if (!button) button = gameObject().GetComponent<ng::ui::Button>();
    if (!button) return;
    ng::Handle<LoadSceneGame> self(this);
    button->onClick.AddListener([self] {
        if (LoadSceneGame* s = self.Get()) s->engine().LoadScene("GamePlayMenu");
    });
}

void LoadingPanel::OnEnable() {
    StartRoutine(HideLater(), "HideLater");
}

ng::Routine LoadingPanel::HideLater() {
    co_await ng::WaitSeconds{kHideAfter};
    gameObject().SetActive(false);
}

void MenuSpawner::OnStart() {
    CanvasManager::ClearAllUI();
    CanvasManager::Init(GlobalUIInfo::UIDefaultPath, GlobalUIInfo::HomeMenu);
}

ng::GameObject* SplMenu::BuildTemplate(ng::Engine& e) {
    ng::GameObject* root = e.CreateObject("SplMenu");
    ng::ui::EnsureRect(*root).Stretch();
    root->AddComponent<ng::ui::Image>()->color = ng::Color::Hex(0x2a2250);
    AddBackdrop(e, root, "home/splash_bg");
    hud::Picture(e, root, "logo", "home/logo", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {720, 283}});
    auto* menu = root->AddComponent<SplMenu>();
    menu->_UILayer = eUILayer::Menu;
    return root;
}

void SceneKeeper::OnCreate() {
    if (instance && instance.Get() != this) {
        engine().Destroy(&gameObject());
        // Leaves before instance is reassigned, so the first keeper stays registered.
        return;
    }
    instance = ng::Handle<SceneKeeper>(this);
    engine().DontDestroyOnLoad(&gameObject());
}
