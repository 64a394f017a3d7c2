#pragma once
// LevelController: the root of every level template ("Levels/Level_N") and the registry of what is
// in the level. At its start-up it scans the path grid from the physics world, computes the roaming
// grid and deals mini-task kinds to the mission spots; when the match starts (LoadAllDataMap, called
// by the HUD once the player has chosen) it places the survivors, the monsters, the target objects
// and the machines. It also answers the nearest-vent question and holds the train's animators.
//
// A scene singleton living with its level. Characters, monsters and target objects come from the
// pool (they stay with the pool when the level goes); machines and AI destination markers are made
// under the level. Lists hold weak handles. Needs the scene's PhysicsWorld for the scans.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/nav/path_grid.h"
#include "game/foundation/mono_singletons.h"

class GameController;
class MatchHud;
class CharacterManager;
class BossManager;
class KeyLevel;
class HolepipeControl;
class MissionInGameController;
class TargetMoveEndLevel;
class TargetKeyLevel;
class MachineController;
class LevelAnimator;
enum class NamePrefabPool : int32_t;

class LevelController : public SceneSingleton<LevelController> {
  public:
    static constexpr int32_t kKeyCandidates = 15;    // target positions drawn per match
    static constexpr float kKeyMinFromStart = 8.0f;  // each farther than this from the start point
    static constexpr float kKeyMinApart = 2.0f;      // and no closer than this to another
    static constexpr int32_t kBotCount = 5;
    static constexpr int32_t kBoostBudget = 2;
    static constexpr float kBoostChance = 0.35f;
    static constexpr int32_t kBotSkins = 9;      // the bot skin table
    static constexpr int32_t kPlayerSkins = 24;  // the player skin table
    static constexpr const char* kTargetMarkerTemplate = "Prefabs/Level/TargetCharAI";

    // --- configured in the level template ---
    ng::nav::PathGrid pathGrid;
    float pathClearance = 0.4f;  // radius an agent needs around a node centre
    ng::Handle<ng::GameObject> key_point;
    std::vector<ng::Handle<HolepipeControl>> holepipelist;
    std::vector<ng::Handle<MissionInGameController>> listMissionIngame;
    ng::Handle<TargetMoveEndLevel> targetMoveEnd;
    std::vector<ng::Handle<LevelAnimator>> listTrainAnimator;
    int32_t cellSize = 2;
    float viewRadius = 1.2f;
    ng::Handle<TargetKeyLevel> startPoint;
    ng::Handle<ng::GameObject> character_point;
    ng::Handle<ng::GameObject> targetchar_point;
    std::string targetCharAITemplate = kTargetMarkerTemplate;
    ng::Handle<ng::GameObject> boss_point;
    std::vector<ng::Handle<ng::GameObject>> posInstanceBossGrabbo;
    ng::Handle<ng::GameObject> pointMachine;
    std::vector<ng::Handle<ng::GameObject>> posInstanceMachine;
    std::string machineTemplate;
    std::string levelName;  // for messages ("Level_3")

    // --- filled at run time ---
    ng::Handle<GameController> gameControl;
    MatchHud* gameplaymenuControl = nullptr;  // not owned; the HUD registered at start-up
    std::vector<ng::Handle<CharacterManager>> listCharacter;
    std::vector<ng::Handle<BossManager>> listMonster;
    std::vector<ng::Handle<KeyLevel>> lstKey;
    std::vector<ng::Handle<KeyLevel>> lstCurrentKeyAIMove;
    std::vector<ng::Vec3> lstPosKey;
    std::vector<ng::Handle<MachineController>> listMachineIngame;
    int32_t numberTabmachine = 0;
    std::vector<std::vector<int32_t>> gridArray;  // width x depth; only its size is used
    std::vector<ng::Vec3> listPosGrid;
    int32_t numberHoleNear = 0;
    ng::Vec3 posTargetMinhole{};
    float minDistanhole = 0;
    int32_t skinCharRandom = 0;

    void OnCreate() override;
    void OnStart() override { Init(); }

    void Init();
    void LoadAllDataMap();
    ng::Vec3 GetPosRoamingGrid();
    ng::Transform* SetTargetAI();
    ng::Vec3 SetDistanceHolepipe(ng::Vec2 value);
    void SetStateHolepipe();
    void ShakeTrain();

    // The steps of the start-up and of the match start.
    void ScanPathGrid();
    void GridCheck();
    ng::Vec3 GetWorldPos(int32_t x, int32_t y) const;
    bool GetRadiusPos(ng::Vec3 position) const;
    void RandomMission();
    void LoadKeyLevel(int32_t numberKey);
    // Fills lstPosKey; false (logged) when the level cannot supply kKeyCandidates positions.
    bool GetPosInstanceKey();
    bool IsCheckPosInstanceKey(ng::Vec3 position) const;
    void Instance_Machine();
    void Instance_CharacterControl();
    void Instance_CharAI(int32_t numberCharAI);
    void Instance_BossGrabbo();
    void Instance_BossStilta();
    void Instance_BossClanko();

    // The shuffle used for the mini-task kinds: each element leaves its place.
    template <class T>
    static void Shuffle(std::vector<T>& list, ng::Engine& engine);

  private:
    ng::Vec3 StartPosition() const;
    ng::Transform* PointOf(const ng::Handle<ng::GameObject>& point) const;
    ng::GameObject* RandomMonsterSpawn(NamePrefabPool kind, const ng::Handle<ng::GameObject>& parent);
    void InstanceAIMonster(NamePrefabPool kind);
    void FollowWithCamera(ng::GameObject* target);
    bool keyPositionsReported_ = false;
};

template <class T>
void LevelController::Shuffle(std::vector<T>& list, ng::Engine& engine) {
    for (size_t n = list.size(); n-- > 1;) {
        const auto k = static_cast<size_t>(engine.random().Range(0, static_cast<int>(n)));
        std::swap(list[k], list[n]);
    }
}
