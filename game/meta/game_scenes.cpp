/*
 * Registers how the game's scenes are built and, in the boot scene, creates the objects that
 * outlive scene changes. Each scene is a callback that runs when that scene loads, so its objects
 * are made then and not at registration. Boot builds the services first, then either loads the
 * scene named in GameStart or leaves the next step to LoadNextScene. Splash and home get a canvas
 * and a manager; the match gets physics, a camera, a pool and its controller.
 */
#include "game/meta/game_scenes.h"
#include "game/meta/connectivity_screens.h"
#include "game/meta/screen_analytics_hookup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "engine/render/render_system.h"
#include "game/characters/figure_assets.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/add_item_effect_manager.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/pooling_manager.h"
#include "game/foundation/save_game_manager.h"
#include "game/match/camera_controller.h"
#include "game/match/game_controller.h"
#include "game/match/level_template.h"
#include "game/meta/feedback_hookup.h"
#include "game/meta/home_scene_manager.h"
#include "game/meta/home_screens.h"
#include "game/meta/loading_transition_fx.h"
#include "game/meta/match_screens.h"
#include "game/meta/meta_popups.h"
#include "game/meta/scene_components.h"
#include "game/meta/scene_load_manager.h"
#include "game/meta/splash_scene_manager.h"
#include "game/services/api.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/gdpr_popup.h"
#include "game/services/internet_checker.h"
#include "game/services/moregame_manager.h"
#include "game/services/tracking_manager.h"
#include "game/tutorial/tutorial_scenes.h"

namespace {

// The objects that live for the whole run: the progress record, audio, remote configuration, the
// services facade, the scene loader with its curtain, the reward effect and the toast line.
void BuildPersistentServices(ng::Engine& e) {
    ng::GameObject* services = e.CreateObject("Services");
    services->AddComponent<SceneKeeper>();
    services->AddComponent<GameData>();
    // A save copy that could not be read is kept and not saved over: the player hears so once.
    if (auto notice = SaveGameManager::instance().TakePlayerNotice()) ToastMgr::Show(*notice);
    e.CreateObject("AudioManager", services)->AddComponent<AudioManager>();
    e.CreateObject("TrackingManager", services)->AddComponent<Vexlo::Analytics::TrackingManager>();
    e.CreateObject("MoregameManager", services)->AddComponent<MoregameManager>();
    ng::GameObject* remote = e.CreateObject("FirebaseRemote", services);
    remote->AddComponent<FirebaseRemote>();
    e.CreateObject("InternetChecker", services)->AddComponent<InternetChecker>();
    ng::GameObject* ads = e.CreateObject("API", services);
    ads->AddComponent<AppOpenAdManager>();
    API* api = ads->AddComponent<API>();
    api->ApiInforAndroid = API::ShippedSettings();
    api->ApiInforIOS = API::ShippedSettings();
    e.CreateObject("SceneLoadManager", services)->AddComponent<SceneLoadManager>();
    // Canvases of their own, drawn over every scene's screens.
    ng::GameObject* effects = e.CreateObject("AddItemEffectManager");
    // This object, the toasts and the curtain are roots, not children of Services, so each must be
    // kept by its own call; without it the next scene load would destroy the object.
    e.DontDestroyOnLoad(effects);
    effects->AddComponent<AddItemEffectManager>();
    ng::GameObject* toasts = e.CreateObject("ToastMgr");
    e.DontDestroyOnLoad(toasts);
    toasts->AddComponent<ToastMgr>();
    ng::GameObject* curtain = e.CreateObject("LoadingTransitionFX");
    e.DontDestroyOnLoad(curtain);
    curtain->AddComponent<LoadingTransitionFX>();
}

}  // namespace

void RegisterGameScenes(ng::Engine& engine, const GameStart& start) {
    // The night falls in a match and its tutorials; every other scene is drawn unlit. The global switch (map
    // booster, victory) belongs to one match only.
    engine.sceneLoaded.push_back([&engine](const std::string& scene) {
        // The render system is looked up at each load and may be absent; the lighting step is then
        // skipped and the scene still loads.
        if (auto* render = engine.GetSystem<ng::render::RenderSystem>()) {
            render->lighting().enabled =
                scene == kMatchScene || scene == kTutorialScene || scene == kTutorialMode3Scene;
            render->SetGlobalLight(false);
        }
    });
    // start is captured by value because the callback runs later, when the caller's GameStart may
    // no longer exist.
    engine.RegisterScene(kBootScene, [start](ng::Engine& e) {
        // Has to come first: the steps below look up AppOpenAdManager and GameData, which are
        // created here.
        BuildPersistentServices(e);
        // A run that skips the splash has no start-up app-open ad.
        if (!start.firstScene.empty())
            if (auto* appOpen = e.FindObjectOfType<AppOpenAdManager>(true)) appOpen->splAdsShowed = true;
        const bool nightScene = start.firstScene == kMatchScene || start.firstScene == kTutorialScene ||
                                start.firstScene == kTutorialMode3Scene;
        // GameStart counts nights from 1 and ModeGameType from 0, so night 3 is stored as value 2.
        // The default of -1 fails this test and leaves the current night as it was.
        if (nightScene && start.night >= 1) {
            if (GameData* data = GameData::I())
                data->SetCurrentNight(static_cast<ModeGameType>(start.night - 1));
        }
        if (!start.firstScene.empty()) {
            e.LoadScene(start.firstScene);
            // Without this return the Boot object below would be created too, and the normal
            // start-up road would begin beside the direct start.
            return;
        }
        // Nothing to show before the splash: on at once.
        e.CreateObject("Boot")->AddComponent<LoadNextScene>()->withDelay = 0;
    });
    // Installed before a scene loads, so its sceneLoaded hook hears Boot as well; for Boot it
    // resets the time scale and stops there.
    InstallFeedbackHookup(engine);
    InstallScreenAnalytics(engine);
    RegisterMetaPopups(engine);
    engine.RegisterScene(kSplashScene, [](ng::Engine& e) {
        CanvasManager::CreateSceneCanvas(e);
        // The right side of an assignment is evaluated first, so the GDPR popup is built before
        // the manager object exists. The manager gets the panel only after AddComponent returns
        // and can't count on it in its OnCreate.
        e.CreateObject("SplashSceneManager")->AddComponent<SplashSceneManager>()->gdpr =
            GDPRPopup::Build(e)->panel;
    });
    engine.RegisterScene(kHomeScene, [](ng::Engine& e) {
        // The canvas comes before the manager, because HomeSceneManager::OnCreate opens the home
        // menu through CanvasManager straight away.
        CanvasManager::CreateSceneCanvas(e);
        e.CreateObject("HomeSceneManager")->AddComponent<HomeSceneManager>();
    });
    RegisterHomeScreens(engine);
    RegisterConnectivityScreens(engine);
    RegisterMatchTemplates(engine);
    RegisterMatchScreens(engine);
    RegisterTutorialScenes(engine);
    engine.RegisterScene(kMatchScene, [](ng::Engine& e) {
        // Systems belong to the engine and not to the scene, so a second match finds the physics
        // world already there; the test keeps it from being added twice.
        if (!e.GetSystem<ng::PhysicsWorld>()) e.AddSystem<ng::PhysicsWorld>();
        PreloadFigureAssets();
        ng::GameObject* camera = e.CreateObject("Main Camera");
        camera->AddComponent<ng::render::Camera>()->orthographicSize = 7.2f;
        camera->AddComponent<ng::render::CameraRig>();
        camera->AddComponent<CameraController>();
        // The pool is configured before GameController is added, so it is ready for whatever the
        // controller asks of it from its creation on.
        ConfigureMatchPool(*e.CreateObject("PoolingManager")->AddComponent<PoolingManager>());
        e.CreateObject("GameController")->AddComponent<GameController>();
    });
}
