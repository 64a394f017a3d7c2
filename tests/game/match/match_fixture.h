#pragma once
// A match world for the level builder's tests: an engine with physics, the progress record, the
// match templates, the configured pool, a camera, a recording HUD and a referee whose level can be
// forced. One MatchWorld per test case, or one per seed in a loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/pooling_manager.h"
#include "game/foundation/runtime.h"
#include "game/match/camera_controller.h"
#include "game/match/game_controller.h"
#include "game/match/level_controller.h"
#include "game/match/level_template.h"
#include "game/match/match_hud.h"
#include "game/match/target_key_level.h"

namespace ngtest {

// Records what the level asks of the HUD.
struct FakeHud : MatchHud {
    float seconds = 45;
    int32_t collect = 0;
    std::vector<std::string> names{"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy"};
    std::vector<int32_t> slots;
    bool taskSlot = false;
    std::vector<std::string> calls;

    float currentTimeCountdown() const override { return seconds; }
    int32_t currentCollect() const override { return collect; }
    const std::vector<std::string>& listNamePlayer() const override { return names; }
    // As the screen does: the start point shows the chosen set.
    void LoadItemsCollectIngame(int32_t n) override {
        calls.push_back("LoadItemsCollectIngame " + std::to_string(n));
        if (EventDispatcher::HasListener(EventID::SetupItemIngame))
            EventDispatcher::PostEvent(EventID::SetupItemIngame, nullptr, std::any{});
    }
    void SetItemDisplayIngame(int32_t c, int32_t t) override {
        calls.push_back("SetItemDisplayIngame " + std::to_string(c) + " " + std::to_string(t));
    }
    void LoadAlivePanel(int32_t id, int32_t skin, bool bot) override {
        calls.push_back("LoadAlivePanel " + std::to_string(id) + " " + std::to_string(skin) + " " +
                        (bot ? "true" : "false"));
    }
    void CheckStateAlive(bool alive, int32_t id, int32_t v) override {
        calls.push_back(std::string("CheckStateAlive ") + (alive ? "true" : "false") + " " +
                        std::to_string(id) + " " + std::to_string(v));
    }
    int32_t SlotCount() const override { return static_cast<int32_t>(slots.size()); }
    int32_t SlotId(int32_t i) const override { return slots[static_cast<size_t>(i)]; }
    void UpdateStateItemCollect(int32_t i) override {
        calls.push_back("UpdateStateItemCollect " + std::to_string(i));
    }
    void UpdateStateMission(int32_t i) override {
        calls.push_back("UpdateStateMission " + std::to_string(i));
    }
    bool HasTaskSlot() const override { return taskSlot; }
    void UpdateTaskMachine() override { calls.push_back("UpdateTaskMachine"); }

    size_t Count(const std::string& prefix) const {
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// The live environment, with the level template forced when a test names one.
struct ForcedLevelEnvironment : MatchEnvironment {
    std::shared_ptr<MatchEnvironment> live;
    std::string forcedLevel;
    std::vector<std::string> pushed;

    // No screens in these tests: the UI stack is left out.
    void HideBanner() override {}
    void InitUi(const std::string&, const std::string&) override {}
    void PushMenu(const std::string& id) override { pushed.push_back(id); }
    void CloseAllOnLayer(MatchUiLayer) override {}
    ng::GameObject* CreateLevel(const std::string& name) override {
        return live->CreateLevel(forcedLevel.empty() ? name : forcedLevel);
    }
    bool IsTargetEndActive() override { return live->IsTargetEndActive(); }
    void SetTargetEndActive(bool a) override { live->SetTargetEndActive(a); }
    void RefreshTargetEndMarker() override { live->RefreshTargetEndMarker(); }
    void ShakeTrain() override { live->ShakeTrain(); }
    void SetStateHolepipe() override { live->SetStateHolepipe(); }
    std::vector<MatchActor*> Survivors() override { return live->Survivors(); }
    std::vector<MatchActor*> Monsters() override { return live->Monsters(); }
    ng::Vec3 StartPointPosition() override { return live->StartPointPosition(); }
    void PlayStartPointVictoryEffect() override { live->PlayStartPointVictoryEffect(); }
    void ClearFollow() override { live->ClearFollow(); }
    void MoveCameraToPos(ng::Vec3 p, float s, float d, ng::Ease e, std::function<void()> f) override {
        live->MoveCameraToPos(p, s, d, e, std::move(f));
    }
    void ShakeCamera(int preset) override { live->ShakeCamera(preset); }
    int CurrentTimeCountdown() override { return live->CurrentTimeCountdown(); }
    void HideCollectedItemsPanel() override {}
    void ContinueCountDownTime() override {}
    void AddMoreTimeBooster() override {}
    void ReloadMatchScene() override {}
};

// A survivor that counts its speed boosts.
struct CountingSurvivor : CharacterManager {
    int boosts = 0;
    void Accelation_Skill() override { ++boosts; }
};

// An open floor of w x h tiles with the start point in the middle and nothing else.
inline LevelData OpenLevel(int w, int h) {
    LevelData l;
    l.templateName = "Levels/Fixture";
    l.name = "Fixture";
    l.mapWidth = l.pathGridWidth = w;
    l.mapHeight = l.pathGridDepth = h;
    l.cellSize = 2;
    l.viewRadius = 1.2f;
    l.startPoint = LevelArea{1, LevelBox{{-1, -1}, {1, 1}}, {0, 0}};
    l.monsterSpawns = {{2, {w * 0.5f - 2, h * 0.5f - 2}}};
    return l;
}

inline LevelWall Block(int id, ng::Vec2 min, ng::Vec2 max) {
    return LevelWall{id, {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}, true};
}

class MatchWorld {
  public:
    explicit MatchWorld(uint64_t seed = 1) : engine_(std::make_unique<ng::Engine>()) {
        EventDispatcher::ClearAllListener();
        SetGameEngine(engine_.get());
        ng::Engine& e = *engine_;
        e.random().Seed(seed);
        GameData::MissionRandom = {1, 2, 3, 4, 5, 6, 11};
        e.AddSystem<ng::PhysicsWorld>();
        data = e.CreateObject("GameData")->AddComponent<GameData>();
        RegisterMatchTemplates(e);
        e.RegisterTemplate(kCharacterAITemplate, [](ng::Engine& en) {
            ng::GameObject* o = en.CreateObject("Bot");
            o->SetTag("Player");
            o->AddComponent<CountingSurvivor>();
            return o;
        });
        ng::GameObject* cam = e.CreateObject("Main Camera");
        cam->AddComponent<ng::render::Camera>();
        cam->AddComponent<ng::render::CameraRig>();
        cam->AddComponent<CameraController>();
        pool = e.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        ConfigureMatchPool(*pool);
        SetCurrentMatchHud(&hud);
        env = std::make_shared<ForcedLevelEnvironment>();
        env->live = MakeMatchEnvironment();
        SetMatchEnvironmentFactory([env = env] { return env; });
    }
    ~MatchWorld() {
        ClearCurrentMatchHud(&hud);
        SetMatchEnvironmentFactory(nullptr);
        EventDispatcher::ClearAllListener();
        engine_.reset();
        SetGameEngine(nullptr);
    }
    MatchWorld(const MatchWorld&) = delete;
    MatchWorld& operator=(const MatchWorld&) = delete;

    ng::Engine& engine() { return *engine_; }
    void Frame() { engine_->Tick(1.0f / 60); }
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }

    // Starts a match on that night: the referee builds the level (levelTemplate, or its own draw),
    // and the level starts up. The characters are placed only by Place().
    LevelController* Start(ModeGameType night, TypeCharacter player, const std::string& levelTemplate = {}) {
        data->SetCurrentNight(night);
        env->forcedLevel = levelTemplate;
        referee = engine_->CreateObject("GameController")->AddComponent<GameController>();
        referee->typeCharacter = player;
        Frame();
        level = LevelController::Exists() ? LevelController::Instance() : nullptr;
        return level;
    }
    // A silent audio device and the audio manager, so object sounds are recorded.
    void EnableAudio() {
        audio = engine_->AddSystem<ng::audio::AudioSystem>(ng::audio::DeviceDef::Silent());
        engine_->CreateObject("AudioManager")->AddComponent<AudioManager>();
    }
    // How many times a sound started.
    size_t Played(const std::string& sound) const {
        if (!audio) return 0;
        const auto& h = audio->History();
        return static_cast<size_t>(
            std::count_if(h.begin(), h.end(), [&](const ng::audio::AudioSystem::PlayRecord& r) {
                return r.clip == sound || r.clip.rfind(sound + "#", 0) == 0;
            }));
    }
    // A level made in the test, as template "Levels/Fixture".
    LevelController* StartFixture(ModeGameType night, TypeCharacter player, const LevelData& level) {
        engine_->RegisterTemplate("Levels/Fixture",
                                  [level](ng::Engine& e) { return BuildLevelObject(e, level); });
        return Start(night, player, "Levels/Fixture");
    }
    // The match start the HUD runs once the player has chosen.
    void Place() {
        level->LoadAllDataMap();
        Frame();
    }

    GameData* data = nullptr;
    PoolingManager* pool = nullptr;
    GameController* referee = nullptr;
    LevelController* level = nullptr;
    FakeHud hud;
    ng::audio::AudioSystem* audio = nullptr;
    std::shared_ptr<ForcedLevelEnvironment> env;

  private:
    std::unique_ptr<ng::Engine> engine_;
};

}  // namespace ngtest
