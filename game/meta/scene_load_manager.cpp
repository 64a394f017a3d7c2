/*
 * Turns scene requests, whether by a fixed name or through the SceneRoad hook, into one coroutine
 * run per request. The entry points choose a scene name; LoadAsyncScene checks it with the engine
 * and starts Load, which waits in turn for the curtain, the engine and two pauses. Unloading is a
 * lighter routine that waits one frame and then calls back. Overlapping runs share the two flags,
 * so a routine reads its flag again after waiting.
 */
#include "game/meta/scene_load_manager.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/pooling_manager.h"
#include "game/foundation/scene_road.h"
#include "game/meta/loading_transition_fx.h"
#include "game/services/api.h"

void SceneLoadManager::OnCreate() {
    if (!CheckInstance()) return;
    // The loader looks the manager up on each call instead of keeping a bare pointer. With the
    // manager gone but an engine running, the scene is loaded directly, without the curtain.
    ng::Handle<SceneLoadManager> self(this);
    SceneRoad::SetLoader([self](const std::string& scene) {
        if (SceneLoadManager* m = self.Get()) {
            m->LoadAsyncScene(scene);
        } else if (HasGameEngine()) {
            GameEngine().LoadScene(scene);
        }
    });
}

void SceneLoadManager::OnDestroy() {
    // A second instance destroyed while the registered one lives must leave that one's loader in
    // place.
    if (Instance() == this || !Exists()) SceneRoad::SetLoader(nullptr);
}

void SceneLoadManager::LoadSceneHome(bool) {
    LoadAsyncScene(nameSceneHome);
}

void SceneLoadManager::LoadSceneGamePlay() {
    LoadAsyncScene(nameScencePlay);
}

void SceneLoadManager::LoadSceneTutorial() {
    if (API::Exists()) API::Instance()->HideBanner();
    LoadAsyncScene(nameScenceTutorial);
}

void SceneLoadManager::LoadSceneWithName(const std::string& name) {
    LoadAsyncScene(name);
}

void SceneLoadManager::LoadCurrentScene() {
    LoadAsyncScene(engine().activeSceneName());
}

void SceneLoadManager::LoadSceneBattle() {
    LoadAsyncScene(nameSceneBattle);
}

void SceneLoadManager::LoadSceneChallenge() {
    GameData* data = GameData::I();
    // Scene names count one above the stored level: a stored 4 loads Level_5, and without game
    // data Level_1 is loaded.
    LoadAsyncScene(nameSceneLevel + std::to_string((data ? data->LevelCurrentChallenge() : 0) + 1));
}

void SceneLoadManager::LoadAsyncScene(const std::string& name) {
    if (!engine().HasScene(name)) {
        ng::log::Warning("Scene " + name + " does not exist: not loading it");
        return;
    }
    StartRoutine(Load(name));
}

// The name is taken by value so that the coroutine owns a copy; the caller's string may be gone
// after the first wait.
ng::Routine SceneLoadManager::Load(std::string name) {
    isLoading = true;
    if (!LoadingTransitionFX::Exists()) {
        ng::log::Warning("Scene " + name + ": no loading curtain, the scene stays");
        co_return;
    }
    LoadingTransitionFX* fx = LoadingTransitionFX::Instance();
    fx->ActiveLoading(nullptr);
    // The callback shares ownership of the flag, so it can still write to it if this routine has
    // ended. The raw pointer taken below stays good because the coroutine holds filled across the
    // wait.
    auto filled = std::make_shared<bool>(false);
    fx->FillLoading(1, kFillSpeed, [filled] { *filled = true; });
    bool* done = filled.get();
    const ng::WaitUntil fillDone{[done] { return *done; }};
    co_await fillDone;
    ng::log::Info("Scene " + name + " is loading...");
    co_await ng::WaitRealSeconds{kSettleBeforeLoad};
    if (PoolingManager::Exists()) PoolingManager::Instance()->DisableAllObject();
    try {
        CanvasManager::ClearAllUI();
    } catch (...) {
        // A screen failing to close must not stop the load.
    }
    engine().LoadScene(name);
    ng::Engine* e = &engine();
    const ng::WaitUntil sceneLoaded{[e] { return !e->IsSceneLoadPending(); }};
    co_await sceneLoaded;
    if (!isLoading) co_return;
    isLoading = false;
    co_await ng::WaitRealSeconds{kSettleAfterLoad};
    // The curtain is looked up again instead of reusing fx, which was fetched before the scene
    // change.
    if (LoadingTransitionFX::Exists()) LoadingTransitionFX::Instance()->DisableLoading(nullptr);
}

void SceneLoadManager::UnloadSceneWithName(const std::string& name, std::function<void()> callback) {
    UnloadAsyncScene(name, std::move(callback));
}

void SceneLoadManager::UnloadAsyncScene(const std::string& name, std::function<void()> callback) {
    StartRoutine(Unload(name, std::move(callback)));
}

ng::Routine SceneLoadManager::Unload(std::string name, std::function<void()> callback) {
    isUnloading = true;
    // One scene is loaded at a time here, so there is never a second one to take down: the unload
    // is done by the next frame.
    co_await ng::NextFrame{};
    if (!isUnloading) co_return;
    isUnloading = false;
    if (callback) callback();
    ng::log::Info("Scene " + name + " is unloaded!!!");
}
