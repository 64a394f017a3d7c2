#include "game/meta/game_scenes.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "engine/render/render_system.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/foundation/pooling_manager.h"
#include "game/match/camera_controller.h"
#include "game/match/game_controller.h"
#include "game/match/level_template.h"
#include "game/services/tracking_manager.h"
#include "game/feedback/audio_manager.h"
#include "game/meta/feedback_hookup.h"
#include "game/meta/match_screens.h"
#include "game/meta/meta_popups.h"

namespace {

// Moves on from the splash after its wait (the full splash sequence arrives with the scene flow).
struct SplashWait : ng::Component {
    void OnStart() override { StartRoutine(Run()); }
    ng::Routine Run() {
        co_await ng::WaitRealSeconds{3.0f};
        engine().LoadScene(kHomeScene);
    }
};

// The objects that live for the whole run.
void BuildPersistentServices(ng::Engine& e) {
    ng::GameObject* services = e.CreateObject("Services");
    e.DontDestroyOnLoad(services);
    services->AddComponent<GameData>();
    e.CreateObject("AudioManager", services)->AddComponent<AudioManager>();
    e.CreateObject("TrackingManager", services)->AddComponent<Vexlo::Analytics::TrackingManager>();
    ng::GameObject* remote = e.CreateObject("FirebaseRemote", services);
    remote->AddComponent<FirebaseRemote>();
}

}  // namespace

void RegisterGameScenes(ng::Engine& engine, const GameStart& start) {
    // The night falls in a match; every other scene is drawn unlit. The global switch (map booster,
    // victory) belongs to one match only.
    engine.sceneLoaded.push_back([&engine](const std::string& scene) {
        if (auto* render = engine.GetSystem<ng::render::RenderSystem>()) {
            render->lighting().enabled = scene == kMatchScene;
            render->SetGlobalLight(false);
        }
    });
    engine.RegisterScene(kBootScene, [start](ng::Engine& e) {
        BuildPersistentServices(e);
        if (start.firstScene == kMatchScene && start.night >= 1) {
            if (GameData* data = GameData::I()) data->SetCurrentNight(static_cast<ModeGameType>(start.night - 1));
        }
        e.LoadScene(start.firstScene.empty() ? kSplashScene : start.firstScene);
    });
    engine.RegisterScene(kSplashScene, [](ng::Engine& e) { e.CreateObject("SplashScene")->AddComponent<SplashWait>(); });
    engine.RegisterScene(kHomeScene, [](ng::Engine& e) { e.CreateObject("HomeScene"); });
    InstallFeedbackHookup(engine);
    RegisterMetaPopups(engine);
    RegisterMatchTemplates(engine);
    RegisterMatchScreens(engine);
    engine.RegisterScene(kMatchScene, [](ng::Engine& e) {
        if (!e.GetSystem<ng::PhysicsWorld>()) e.AddSystem<ng::PhysicsWorld>();
        ng::GameObject* camera = e.CreateObject("Main Camera");
        camera->AddComponent<ng::render::Camera>()->orthographicSize = 7.2f;
        camera->AddComponent<ng::render::CameraRig>();
        camera->AddComponent<CameraController>();
        ConfigureMatchPool(*e.CreateObject("PoolingManager")->AddComponent<PoolingManager>());
        e.CreateObject("GameController")->AddComponent<GameController>();
    });
}
