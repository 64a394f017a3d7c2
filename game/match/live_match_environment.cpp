// Binds the match referee to the running game. Each call goes to the part that owns it; parts that
// are not in the game yet answer with a neutral value and a debug line, so a match still runs.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/runtime.h"
#include "game/foundation/scene_road.h"
#include "game/match/camera_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/level_controller.h"
#include "game/match/match_environment.h"
#include "game/match/match_hud.h"
#include "game/match/target_key_level.h"
#include "game/match/target_move_end_level.h"
#include "game/services/api.h"

namespace {

// The level of the running match: the one this environment made, else the scene's.
LevelController* Level(const ng::Handle<LevelController>& made) {
    // The handle filled by CreateLevel comes first. If it yields nothing, the lookup needs a
    // running engine, and the scene is searched only when no LevelController instance exists. The
    // result can be null, so each caller checks it.
    if (LevelController* l = made.Get()) return l;
    if (!HasGameEngine()) return nullptr;
    return LevelController::Exists() ? LevelController::Instance()
                                     : GameEngine().FindObjectOfType<LevelController>(true);
}

// Looked up afresh on each call and not kept, so a camera that appears later is picked up by the
// next call. Null without an engine or a camera.
CameraController* Camera() {
    if (!HasGameEngine()) return nullptr;
    return CameraController::Exists() ? CameraController::Instance()
                                      : GameEngine().FindObjectOfType<CameraController>(true);
}

// The match screen, when it is up (never made on demand).
GamePlayMenu* Hud() {
    return GamePlayMenu::IsInstanceValid() ? GamePlayMenu::I() : nullptr;
}

// Holds no match state beyond level_. Calls that need a level, camera or HUD look it up at that
// moment and fall back to doing nothing, false, zero or an empty list.
class LiveMatchEnvironment : public MatchEnvironment {
  public:
    void HideBanner() override {
        if (API::Exists()) API::Instance()->HideBanner();
    }
    void InitUi(const std::string& prefix, const std::string& mainMenu) override {
        CanvasManager::Init(prefix, mainMenu);
    }
    void PushMenu(const std::string& identifier) override { CanvasManager::Push(identifier); }
    void CloseAllOnLayer(MatchUiLayer layer) override {
        // Converted by number, not by name, so the enumerators of MatchUiLayer (Background 0 to
        // AlwaysOnTop 3) must keep the same values as their counterparts in eUILayer.
        CanvasManager::PopAllLayer(static_cast<eUILayer>(layer));
    }
    // Needs a running engine, as GameEngine() is used without the check that Level() makes.
    // Returns null for an unknown template, and level_ then keeps its earlier value.
    ng::GameObject* CreateLevel(const std::string& templateName) override {
        ng::Engine& e = GameEngine();
        if (!e.HasTemplate(templateName)) {
            ng::log::Error("match: no level template \"" + templateName + "\"");
            return nullptr;
        }
        ng::GameObject* level = e.Instantiate(templateName);
        if (level) {
            // The path grid is centred on the origin, so the level has to stand there, unrotated,
            // for its geometry and the grid to agree.
            level->transform().SetPosition({0, 0, 0});
            level->transform().SetRotation(0);
            level_ = level->GetComponent<LevelController>();
        }
        return level;
    }
    // Reads the end target's own active flag, not that of its parents. A missing level or end
    // target counts as inactive.
    bool IsTargetEndActive() override {
        LevelController* l = Level(level_);
        TargetMoveEndLevel* end = l ? l->targetMoveEnd.Get() : nullptr;
        return end && end->gameObject().activeSelf();
    }
    void SetTargetEndActive(bool active) override {
        LevelController* l = Level(level_);
        if (TargetMoveEndLevel* end = l ? l->targetMoveEnd.Get() : nullptr)
            end->gameObject().SetActive(active);
    }
    void RefreshTargetEndMarker() override {
        LevelController* l = Level(level_);
        if (TargetMoveEndLevel* end = l ? l->targetMoveEnd.Get() : nullptr) end->CheckWaypoint();
    }
    void ShakeTrain() override {
        if (LevelController* l = Level(level_)) l->ShakeTrain();
    }
    void SetStateHolepipe() override {
        if (LevelController* l = Level(level_)) l->SetStateHolepipe();
    }
    // Empty handles are skipped and list order is kept. Inactive survivors stay in the result, so
    // a caller that cares asks IsActiveInMatch. The pointers are not owned by the caller.
    std::vector<MatchActor*> Survivors() override {
        std::vector<MatchActor*> out;
        if (LevelController* l = Level(level_))
            for (auto& h : l->listCharacter)
                if (CharacterManager* c = h.Get()) out.push_back(c);
        return out;
    }
    std::vector<MatchActor*> Monsters() override {
        std::vector<MatchActor*> out;
        if (LevelController* l = Level(level_))
            for (auto& h : l->listMonster)
                if (BossManager* m = h.Get()) out.push_back(m);
        return out;
    }
    // With no start point the answer is the zero vector, which a caller can't tell from a start
    // point standing at the origin.
    ng::Vec3 StartPointPosition() override {
        LevelController* l = Level(level_);
        TargetKeyLevel* start = l ? l->startPoint.Get() : nullptr;
        return start ? start->transform().position() : ng::Vec3{};
    }
    void PlayStartPointVictoryEffect() override {
        LevelController* l = Level(level_);
        if (TargetKeyLevel* start = l ? l->startPoint.Get() : nullptr) start->WinVFXStartPoint();
    }
    void ClearFollow() override {
        if (CameraController* c = Camera()) c->ClearFollow();
    }
    // Without a camera, onArrived runs at once, inside this call, and speed and delay are ignored.
    // Match steps chained to the arrival therefore still happen.
    void MoveCameraToPos(ng::Vec3 position, float speed, float delay, ng::Ease ease,
                         std::function<void()> onArrived) override {
        if (CameraController* c = Camera()) {
            c->MoveCameraToPos(position, speed, delay, ease, std::move(onArrived));
            // Must leave here: onArrived has been moved into the camera call and may not be used
            // again below.
            return;
        }
        ng::log::Debug("match: no camera to move");
        if (onArrived) onArrived();
    }
    void ShakeCamera(int preset) override {
        if (CameraController* c = Camera()) c->ShakeCamera(preset);
    }
    // The cast drops any fraction, so 12.9 seconds reads as 12. Zero also stands for no HUD.
    int CurrentTimeCountdown() override {
        MatchHud* hud = CurrentMatchHud();
        return hud ? static_cast<int>(hud->currentTimeCountdown()) : 0;
    }
    void HideCollectedItemsPanel() override {
        if (GamePlayMenu* hud = Hud()) hud->HideCollectedItemsPanel();
    }
    void ContinueCountDownTime() override {
        if (GamePlayMenu* hud = Hud()) hud->ContinueCountDownTime();
    }
    void AddMoreTimeBooster() override {
        if (GamePlayMenu* hud = Hud()) hud->SetMoreTimeCountdown();
    }
    void ReloadMatchScene() override { SceneRoad::Load("GamePlayMenu"); }

  private:
    ng::Handle<LevelController> level_;
};

// A function-local static is built on first use, so a factory can be installed even while other
// globals are still being set up.
std::function<std::shared_ptr<MatchEnvironment>()>& Factory() {
    static std::function<std::shared_ptr<MatchEnvironment>()> f;
    return f;
}

}  // namespace

std::shared_ptr<MatchEnvironment> MakeMatchEnvironment() {
    // The first call fetches the stored function and the second runs it. Its result is returned
    // unchecked.
    if (Factory()) return Factory()();
    return std::make_shared<LiveMatchEnvironment>();
}

// Affects only environments made afterwards. Passing an empty function brings the live environment
// back.
void SetMatchEnvironmentFactory(std::function<std::shared_ptr<MatchEnvironment>()> factory) {
    Factory() = std::move(factory);
}
