#pragma once
// SceneLoadManager: every scene change of the game goes through it and the loading curtain:
// curtain in and fill (0.5 s of real time), settle (0.5 s), the UI stack cleared and the pooled
// objects put away, the scene load, settle (1 s), curtain out.
//
//   SceneLoadManager::Instance()->LoadSceneHome(true);
//
// Process-wide (kept across scene changes); it also installs itself as the SceneRoad loader, so
// the rooms under the scene flow change scenes through the curtain too. A second request while
// one runs starts a second curtain and load; the first to finish clears isLoading and the other
// then skips its curtain-out. Main thread only.
#include <functional>
#include <string>

#include "game/foundation/mono_singletons.h"

class SceneLoadManager : public SceneSingleton<SceneLoadManager> {
  public:
    static constexpr float kFillSpeed = 2;            // fill units a second: 0.5 s for the whole bar
    static constexpr float kSettleBeforeLoad = 0.5f;  // real seconds
    static constexpr float kSettleAfterLoad = 1.0f;   // real seconds

    bool isLoading = false;
    bool isUnloading = false;
    std::string nameSceneSpl = "SplashScene";
    std::string nameSceneHome = "HomeScene";
    std::string nameScencePlay = "GamePlayMenu";
    std::string nameScenceTutorial = "TutorialScene";
    std::string nameSceneLevel = "Level_";
    std::string nameSceneGamePlay = "Level_";
    std::string nameSceneWatingRoom = "WaitingRoom";
    std::string nameSceneBattle = "GameBattle";

    void OnCreate() override;
    void OnDestroy() override;

    // useLoading is accepted and ignored: the curtain is always used.
    void LoadSceneHome(bool useLoading);
    void LoadSceneGamePlay();
    // Hides the banner first.
    void LoadSceneTutorial();
    void LoadSceneWithName(const std::string& name);
    void LoadCurrentScene();
    void LoadSceneBattle();
    void LoadSceneChallenge();
    void UnloadSceneWithName(const std::string& name, std::function<void()> callback);
    void UnloadAsyncScene(const std::string& name, std::function<void()> callback);
    // The loader behind all of the above. A scene the game does not have is refused with a log
    // line (the curtain would otherwise stay up over a scene that never comes).
    void LoadAsyncScene(const std::string& name);

  private:
    ng::Routine Load(std::string name);
    ng::Routine Unload(std::string name, std::function<void()> callback);
};
