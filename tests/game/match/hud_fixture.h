#pragma once
// The match scene as the screens see it: the UI stack with the real screens, the progress record,
// the remote defaults, the services facade, a referee on the live environment (minus the level,
// which a fake stands for) and a silent audio device that records what plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/data/remote_config_service.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/match_environment.h"
#include "game/meta/match_screens.h"
#include "game/services/api.h"
#include "support/engine_fixture.h"
#include "support/save_folder.h"

namespace hudtest {

// Stands for the level: records what the screen asks and answers with set values.
struct FakeLevel : MatchLevelLink {
    // The kinds the HUD draws in its mission slots; a test sets them before it loads the row.
    std::vector<MissionIngameName> kinds;
    int32_t survivors = 5;
    int loads = 0;
    std::vector<ModeGameType> refreshes;

    void LoadAllDataMap() override { ++loads; }
    void RefreshWaypointMarkers(ModeGameType night) override { refreshes.push_back(night); }
    std::vector<MissionIngameName> MissionSpotKinds() override { return kinds; }
    int32_t SurvivorCount() override { return survivors; }
};

// The live environment without a level; replays are counted instead of loading a scene.
struct NoLevelEnvironment : MatchEnvironment {
    // The environment that does the real work. The forwarding calls go through it unchecked, so it
    // has to be set before a screen runs.
    std::shared_ptr<MatchEnvironment> live;
    std::vector<std::string> pushed;
    int reloads = 0;

    void HideBanner() override { live->HideBanner(); }
    void InitUi(const std::string& p, const std::string& m) override { live->InitUi(p, m); }
    void PushMenu(const std::string& id) override {
        // Recorded before forwarding, so the list keeps the order of the requests even if opening
        // one menu asks for another.
        pushed.push_back(id);
        live->PushMenu(id);
    }
    void CloseAllOnLayer(MatchUiLayer l) override { live->CloseAllOnLayer(l); }
    ng::GameObject* CreateLevel(const std::string&) override { return nullptr; }
    bool IsTargetEndActive() override { return false; }
    void SetTargetEndActive(bool) override {}
    void RefreshTargetEndMarker() override {}
    void ShakeTrain() override {}
    void SetStateHolepipe() override {}
    std::vector<MatchActor*> Survivors() override { return {}; }
    std::vector<MatchActor*> Monsters() override { return {}; }
    ng::Vec3 StartPointPosition() override { return {}; }
    void PlayStartPointVictoryEffect() override {}
    void ClearFollow() override {}
    void MoveCameraToPos(ng::Vec3, float, float, ng::Ease, std::function<void()> done) override {
        // There is no camera to move, so the move ends at once, inside the call; without this,
        // whatever waits for its end would never go on. The check matters because calling an empty
        // std::function throws.
        if (done) done();
    }
    void ShakeCamera(int) override {}
    int CurrentTimeCountdown() override { return live->CurrentTimeCountdown(); }
    void HideCollectedItemsPanel() override { live->HideCollectedItemsPanel(); }
    void ContinueCountDownTime() override { live->ContinueCountDownTime(); }
    void AddMoreTimeBooster() override { live->AddMoreTimeBooster(); }
    void ReloadMatchScene() override { ++reloads; }
};

class HudFixture : public ngtest::EngineFixture {
  protected:
    ngtest::SaveFolder folder;
    // Lent to FirebaseRemote by address, so TearDown takes it back before this member goes.
    RemoteConfigService service;
    ng::InputSystem* input = nullptr;
    ng::ui::UISystem* ui = nullptr;
    ng::audio::AudioSystem* audio = nullptr;
    GameData* data = nullptr;
    API* api = nullptr;
    // Shared with the code under test through the factories, so a test can change or read the same
    // object the screens use.
    std::shared_ptr<FakeLevel> level = std::make_shared<FakeLevel>();
    std::shared_ptr<NoLevelEnvironment> env = std::make_shared<NoLevelEnvironment>();
    GameController* gc = nullptr;
    GamePlayMenu* hud = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // A test that stopped early in the same process may have left instances and static lists
        // behind; they go before anything new is made.
        ResetSingletons();
        GameController::listSkillAdded.clear();
        GameData::ListNamePlayerRandom.clear();
        ToastMgr::ClearPendingForTests();
        FirebaseRemote::SetService(&service);
        // The live environment is made while no factory is set, and only then does the factory
        // hand out env. The other way round, live could be env itself, and each forwarded call
        // would call itself without end.
        SetMatchEnvironmentFactory(nullptr);
        env->live = MakeMatchEnvironment();
        SetMatchEnvironmentFactory([this] { return env; });
        SetMatchLevelLinkFactory([this] { return level; });
        input = engine.AddSystem<ng::InputSystem>(false);
        ui = engine.AddSystem<ng::ui::UISystem>(engine);
        audio = engine.AddSystem<ng::audio::AudioSystem>(ng::audio::DeviceDef::Silent());
        RegisterMatchScreens(engine);
        data = engine.CreateObject("GameData")->AddComponent<GameData>();
        auto* remote = engine.CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        // The (empty) fetch ends on a worker thread; tests change remote values after it.
        for (int i = 0; i < 600 && !remote->IsFirebaseGetDataCompleted(); ++i) {
            Frame();
            // Sleeps only while the fetch itself is running, to give the worker thread real time.
            // Once it is done, the remaining frames run without delay. The 600 rounds are a limit,
            // so a fetch that hangs fails the test below instead of blocking it.
            if (!remote->IsFirebaseFetchCompleted())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(remote->IsFirebaseGetDataCompleted());
        engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
        api = engine.CreateObject("API")->AddComponent<API>();
        engine.CreateObject("ToastMgr")->AddComponent<ToastMgr>();
        CanvasManager::CreateSceneCanvas(engine);
    }
    void TearDown() override {
        // The factories hold lambdas that capture this fixture and the service is one of its
        // members, so all three are withdrawn before the fixture is destroyed.
        SetMatchEnvironmentFactory(nullptr);
        SetMatchLevelLinkFactory(nullptr);
        FirebaseRemote::SetService(nullptr);
        CanvasManager::ResetForTests();
        ResetSingletons();
        EngineFixture::TearDown();
    }
    static void ResetSingletons() {
        CanvasManager::ResetForTests();
        GameController::ResetInstanceForTests();
        GamePlayMenu::ResetInstanceForTests();
        API::ResetInstanceForTests();
        ToastMgr::ResetInstanceForTests();
        FirebaseRemote::ResetInstanceForTests();
        AudioManager::ResetInstanceForTests();
    }

    // The match scene starts: the referee opens the HUD, which shows the role choice.
    void StartScene(ModeGameType night) {
        // The night is stored before the referee exists, so its first frame already finds the
        // right one.
        data->SetCurrentNight(night);
        gc = engine.CreateObject("GameController")->AddComponent<GameController>();
        Frame();
        // A failed ASSERT leaves only this helper, not the test that called it; hud then stays
        // null.
        ASSERT_TRUE(GamePlayMenu::IsInstanceValid());
        hud = GamePlayMenu::I();
    }
    // The shop after the role choice, closed with its play button; the match runs from there.
    void CloseShop() {
        BaseUIMenu* shop = CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup);
        ASSERT_NE(shop, nullptr);
        // Makes sure the button pressed below belongs to the shop and not to some other popup that
        // happens to be on top.
        ASSERT_EQ(shop->UIIdentifier, "Popup/ShopBoosterPopup");
        Run(0.5);  // the open animation
        Press(shop, "closeButton");
        Run(0.5);  // the close animation; its end starts the countdown
    }
    // The shortest way into a running match: role choice, shop, countdown. On return about one
    // second of game time has been run for the shop alone.
    void PlayAsSurvivor(ModeGameType night) {
        StartScene(night);
        hud->ChoosePipkin();
        CloseShop();
    }

    // Clicks a screen's button found by object name, as a tap would.
    static void Press(BaseUIMenu* screen, const std::string& name) {
        ng::GameObject* o = FindDeep(screen->gameObject(), name);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->GetComponent<ng::ui::Button>();
        ASSERT_NE(b, nullptr) << name;
        // Calls the button directly, without a pointer position or hit test, so it works on a
        // covered button too. Whether a finger could reach it is a matter for the layout test.
        b->Press();
    }
    // Depth-first search that returns the first match in child order, or null. The object passed
    // in is not compared itself, and with duplicate names the earlier branch wins.
    static ng::GameObject* FindDeep(ng::GameObject& o, const std::string& name) {
        for (ng::GameObject* c : o.children()) {
            if (c->name() == name) return c;
            if (ng::GameObject* found = FindDeep(*c, name)) return found;
        }
        return nullptr;
    }
    std::vector<std::string> Open(eUILayer layer) const {
        std::vector<std::string> ids;
        for (BaseUIMenu* s : CanvasManager::OpenScreens(layer)) ids.push_back(s->UIIdentifier);
        return ids;
    }
    size_t Played(const std::string& clip) const {
        const auto& h = audio->History();
        return static_cast<size_t>(
            std::count_if(h.begin(), h.end(), [&](const ng::audio::AudioSystem::PlayRecord& r) {
                // Counts the plain clip name and its numbered variants. For "step", both "step"
                // and "step#2" count, but "steps" doesn't, because the prefix compared includes
                // the "#".
                return r.clip == clip || r.clip.rfind(clip + "#", 0) == 0;
            }));
    }
    std::string Clock() const { return hud->txtTimeGame->text; }
};

}  // namespace hudtest
