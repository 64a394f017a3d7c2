/*
 * Prepares a level and fills it with the match's characters and objects. Init has to run first: it
 * scans the path grid, collects the roaming positions and deals the mission kinds. LoadAllDataMap
 * then places the player, the bots and, against a survivor player, one monster, and adds what the
 * night calls for: target objects, a mission count or machines. The roaming positions feed both
 * GetPosRoamingGrid and the draw of target-object places. The remaining methods serve the running
 * match: finding the nearest vent, hiding vent markers and starting the train animators.
 */
#include "game/match/level_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera_rig.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/game_data.h"
#include "game/foundation/pooling_manager.h"
#include "game/match/camera_controller.h"
#include "game/match/game_controller.h"
#include "game/match/holepipe_control.h"
#include "game/match/key_level.h"
#include "game/match/level_support.h"
#include "game/match/machine_controller.h"
#include "game/match/match_dev_options.h"
#include "game/match/match_hud.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/target_key_level.h"

using ng::Vec2;
using ng::Vec3;

namespace {

// With the start point at (4, 10) the player stands at (4, 7), and the bots in a row at y 7.5 with
// x between 2.5 and 5.5.
const Vec3 kPlayerOffset{0, -3, 0};
constexpr float kBotRowY = -2.5f;
constexpr float kBotSpread = 1.5f;
// Bots whose index is at most this reach a little farther with their hands.
constexpr int32_t kLongReachBots = 5;
const Vec2 kLongReach{10, 9};
const Vec2 kShortReach{8, 7};
// Random draws per roaming position before the target-position draw gives up drawing at random.
constexpr size_t kDrawsPerPosition = 64;

// A null collider gives an empty tag, which matches neither of the names GetRadiusPos looks for.
std::string TagOf(const ng::Collider* c) {
    return c ? c->gameObject().tag() : std::string();
}

}  // namespace

void LevelController::OnCreate() {
    CheckInstance();
}

// Resolves the handle at the moment of use. A point that is gone gives null, and the pool is then
// called without a parent transform.
ng::Transform* LevelController::PointOf(const ng::Handle<ng::GameObject>& point) const {
    ng::GameObject* o = point.Get();
    return o ? &o->transform() : nullptr;
}

// Without a start point the origin stands in, so the characters and the distance checks for target
// objects all work from (0, 0, 0).
Vec3 LevelController::StartPosition() const {
    TargetKeyLevel* start = startPoint.Get();
    return start ? start->transform().position() : Vec3{};
}

void LevelController::Init() {
    gameControl = level::Referee();
    gameplaymenuControl = CurrentMatchHud();
    // Survivors walk through one another: bots that meet in a doorway get past each other instead
    // of pushing until the night ends.
    if (ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>())
        physics->SetLayerCollision(ng::PhysicsLayers::kPlayer, ng::PhysicsLayers::kPlayer, false);
    // Keep this ahead of GridCheck, which makes its own overlap queries and relies on the
    // transforms synchronised here.
    ScanPathGrid();
    GridCheck();
    RandomMission();
    // The train animators stay off until ShakeTrain enables them.
    for (auto& a : listTrainAnimator)
        if (LevelAnimator* c = a.Get()) c->SetEnabled(false);
}

void LevelController::ScanPathGrid() {
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!physics) {
        ng::log::Warning(levelName + ": no physics world; the path grid stays all walkable");
        return;
    }
    // Brings the colliders to their objects' current places; otherwise the scan could test walls
    // where they no longer stand.
    physics->SyncTransforms();
    constexpr uint32_t kObstacles = 1u << ng::PhysicsLayers::kWall;
    // The callback answers "blocked": true when a wall-layer collider touches the circle round the
    // cell.
    pathGrid.Scan(
        [physics](Vec2 centre, float radius) {
            return physics->OverlapCircle(centre, radius, kObstacles, false) != nullptr;
        },
        pathClearance);
}

// Takes lattice indices, not path-grid cells. Half the grid size is taken off to centre the
// lattice on the origin: with width 40 and cellSize 2, x = 0 gives -20 and x = 19 gives 18. An odd
// width is halved downwards, 41 to 20.
Vec3 LevelController::GetWorldPos(int32_t x, int32_t y) const {
    const int32_t halfWidth = pathGrid.Width() / 2, halfDepth = pathGrid.Depth() / 2;
    return Vec3{static_cast<float>(x * cellSize - halfWidth), static_cast<float>(y * cellSize - halfDepth),
                0};
}

// True means blocked: a wall or cabinet lies within viewRadius. This test goes by tag and includes
// cabinets, whereas ScanPathGrid goes by the wall layer. Without a physics world every point
// counts as clear.
bool LevelController::GetRadiusPos(Vec3 position) const {
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!physics) return false;
    for (ng::Collider* c : physics->OverlapCircleAll(position.xy(), viewRadius)) {
        const std::string tag = TagOf(c);
        if (tag == "Wall" || tag == "Cabinet") return true;
    }
    return false;
}

void LevelController::GridCheck() {
    const int32_t width = pathGrid.Width(), depth = pathGrid.Depth();
    // Negative sizes are clamped to 0, since the cast to size_t would turn them into huge counts.
    // The columns start filled with zeros.
    gridArray.assign(static_cast<size_t>(std::max(0, width)),
                     std::vector<int32_t>(static_cast<size_t>(std::max(0, depth))));
    listPosGrid.clear();
    // Guards the divisions below against zero. listPosGrid has just been cleared, so
    // GetPosRoamingGrid then falls back to the start point.
    if (cellSize <= 0) {
        ng::log::Error(levelName + ": cellSize " + std::to_string(cellSize) + " gives no roaming grid");
        return;
    }
    // Integer division drops an incomplete last step: width 41 with cellSize 2 gives 20 columns, 0
    // to 19.
    for (int32_t i = 0; i < width / cellSize; ++i)
        for (int32_t j = 0; j < depth / cellSize; ++j) {
            Vec3 p = GetWorldPos(i, j);
            if (!GetRadiusPos(p)) listPosGrid.push_back(p);
        }
    if (listPosGrid.empty())
        ng::log::Error(levelName + ": the roaming grid is empty: no lattice point is clear of walls");
}

void LevelController::RandomMission() {
    if (listMissionIngame.empty()) return;
    // A reference, so the shuffle reorders GameData's own list and the new order outlasts this
    // call.
    std::vector<int32_t>& kinds = GameData::MissionRandom;
    Shuffle(kinds, engine());
    // The flagged spots in dealing order: list order, or with a forced deal the nearest to the
    // start point first, so that the forced kinds sit where a test walks to first.
    std::vector<size_t> order;
    // Only live spots get into the order, which is why the distance lambda can use their handles
    // without a null check.
    for (size_t i = 0; i < listMissionIngame.size(); ++i)
        if (MissionInGameController* spot = listMissionIngame[i].Get(); spot && spot->randomMission)
            order.push_back(i);
    std::vector<int32_t> deck;
    const std::vector<MissionIngameName>& forced = MatchDevOptions::deal;
    if (forced.empty()) {
        // Spot i of the list takes kind i of the shuffled list.
        deck = kinds;
    } else {
        const Vec2 start = StartPosition().xy();
        auto distance = [&](size_t i) {
            return Vec2::Distance(listMissionIngame[i]->transform().position().xy(), start);
        };
        // The stable sort leaves spots at equal distance in list order.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return distance(a) < distance(b); });
        for (MissionIngameName k : forced) deck.push_back(static_cast<int32_t>(k));
        // The other kinds follow in shuffled order, without those already in the deck: forced {3}
        // and kinds {1, 3, 2} make {3, 1, 2}.
        for (int32_t k : kinds)
            if (std::find(deck.begin(), deck.end(), k) == deck.end()) deck.push_back(k);
    }
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t i = order[n];
        MissionInGameController* spot = listMissionIngame[i].Get();
        // Without a forced deal the slot is the list index, so unflagged spots use up a kind too:
        // with spots 0 and 2 flagged and the deck {4, 1, 3}, they get 4 and 3. A forced deal
        // counts only the flagged spots, so no forced kind is lost on an unflagged one.
        const size_t slot = forced.empty() ? i : n;
        MissionIngameName kind = MissionIngameName::None;
        // A deck that is too short, or a number FromInt rejects, skips the set-up of this spot
        // only; the remaining spots are still dealt.
        if (slot >= deck.size() || !FromInt(deck[slot], kind)) {
            ng::log::Warning(levelName + ": mission spot " + std::to_string(i) +
                             " cannot be dealt a kind (only " + std::to_string(deck.size()) + " kinds)");
            continue;
        }
        // The kind has to be in place before SetupStart runs, so that the set-up can depend on it.
        spot->missionIngameName = kind;
        spot->SetupStart();
    }
}

Vec3 LevelController::GetPosRoamingGrid() {
    if (listPosGrid.empty()) {
        ng::log::Warning(levelName + ": no roaming position; using the start point");
        return StartPosition();
    }
    // Relies on the integer Range leaving out its upper bound; an index equal to the size would be
    // past the end.
    return listPosGrid[static_cast<size_t>(engine().random().Range(0, static_cast<int>(listPosGrid.size())))];
}

// A bare object takes the template's place when none is registered or when Instantiate gives
// nothing.
ng::Transform* LevelController::SetTargetAI() {
    ng::GameObject* parent = targetchar_point.Get();
    ng::GameObject* marker = engine().HasTemplate(targetCharAITemplate)
                                 ? engine().Instantiate(targetCharAITemplate, parent)
                                 : engine().CreateObject("TargetCharAI", parent);
    if (!marker) marker = engine().CreateObject("TargetCharAI", parent);
    return &marker->transform();
}

Vec3 LevelController::SetDistanceHolepipe(Vec2 value) {
    // The list size stands for "none found yet". It also makes the first live vent overwrite
    // minDistanhole, a field that still holds the previous call's distance. Distances 5, 3, 3
    // choose index 1.
    size_t nearest = holepipelist.size();
    for (size_t i = 0; i < holepipelist.size(); ++i) {
        HolepipeControl* vent = holepipelist[i].Get();
        if (!vent) continue;
        const float d = Vec2::Distance(vent->transform().position().xy(), value);
        // Ties keep the earlier vent.
        if (nearest == holepipelist.size() || d < minDistanhole) {
            nearest = i;
            minDistanhole = d;
        }
    }
    if (nearest == holepipelist.size()) {
        ng::log::Warning(levelName + ": no vent to carry a survivor to");
        // The caller gets its own position back, while numberHoleNear and posTargetMinhole keep
        // their former values.
        return Vec3{value};
    }
    HolepipeControl* vent = holepipelist[nearest].Get();
    numberHoleNear = static_cast<int32_t>(nearest);
    posTargetMinhole = vent->transform().position();
    // Turns on this vent's marker without turning off another's; SetStateHolepipe hides them all.
    if (level::PlayerIsMonster()) level::ShowMarker(vent->wayholepoint, true);
    return posTargetMinhole;
}

void LevelController::SetStateHolepipe() {
    for (auto& h : holepipelist)
        if (HolepipeControl* vent = h.Get()) level::ShowMarker(vent->wayholepoint, false);
}

void LevelController::ShakeTrain() {
    for (auto& a : listTrainAnimator)
        if (LevelAnimator* c = a.Get()) c->SetEnabled(true);
}

// --- match start ---------------------------------------------------------------------------------

void LevelController::LoadAllDataMap() {
    // Fetched anew, so that the methods below work with the controller and screen present at match
    // start rather than those Init found.
    gameControl = level::Referee();
    gameplaymenuControl = CurrentMatchHud();
    // Characters come before the night's objects: LoadKeyLevel ends by refreshing the bots' key
    // list, and by then both bots and keys exist.
    Instance_CharacterControl();
    MatchHud* hud = gameplaymenuControl;
    switch (level::Night()) {
        case ModeGameType::Night1:
            if (hud) hud->LoadItemsCollectIngame(GameData::NightTargetObjects[0]);
            LoadKeyLevel(GameData::NightTargetObjects[0]);
            break;
        case ModeGameType::Night2:
            // Counts every entry of the mission list, whether or not its kind was dealt at random.
            if (hud) hud->LoadItemsCollectIngame(static_cast<int32_t>(listMissionIngame.size()));
            break;
        case ModeGameType::Night3:
            if (hud) hud->SetItemDisplayIngame(0, GameData::NightTargetObjects[2]);
            Instance_Machine();
            break;
        default:
            break;
    }
}

void LevelController::FollowWithCamera(ng::GameObject* target) {
    CameraController* cam = CameraController::Exists() ? CameraController::Instance()
                                                       : engine().FindObjectOfType<CameraController>(true);
    // A missing camera does not stop the match; the characters are placed all the same.
    if (!cam || !cam->rig()) {
        ng::log::Debug(levelName + ": no camera to follow the player");
        return;
    }
    cam->rig()->AddCameraTarget(target, 1, 1, 0, {});
}

void LevelController::Instance_CharacterControl() {
    GameController* gc = gameControl.Get();
    if (!gc) {
        ng::log::Warning(levelName + ": no match controller; nobody is placed");
        return;
    }
    PoolingManager* pool = PoolingManager::Instance();
    const TypeCharacter type = gc->typeCharacter;
    if (type == TypeCharacter::Pipkin) {
        listCharacter.clear();
        ng::GameObject* o =
            pool ? pool->GetObject(NamePrefabPool::Character_Control, PointOf(character_point)) : nullptr;
        CharacterManager* player = o ? o->GetComponent<CharacterManager>() : nullptr;
        if (!player) {
            ng::log::Error(levelName + ": the pool gave no Character_Control survivor");
            return;
        }
        GameData* data = GameData::I();
        const int32_t skin = data ? data->SkinSelectedID() : 0;
        // Number 0 is the player's. Without GameData the survivor gets skin 0 and an empty name.
        player->SetDataInit(0, skin, data ? data->PlayerName() : std::string(), false);
        gc->GetCharacterControl(o);
        o->transform().SetPosition(StartPosition() + kPlayerOffset);
        FollowWithCamera(o);
        if (MatchHud* hud = gameplaymenuControl) hud->LoadAlivePanel(0, skin, false);
        // Added to the freshly cleared list before the bots, so that here an index equals the
        // number given to SetDataInit: 0 for the player, a + 1 for bot a.
        listCharacter.emplace_back(player);
        Instance_CharAI(kBotCount);
        // The opponent follows the night; any night other than the first two brings Clanko.
        switch (level::Night()) {
            case ModeGameType::Night1:
                Instance_BossGrabbo();
                break;
            case ModeGameType::Night2:
                Instance_BossStilta();
                break;
            default:
                Instance_BossClanko();
                break;
        }
        return;
    }
    // A type that is neither Pipkin nor a monster places nobody. Past this check, the last branch
    // of the kind choice below covers any monster other than Grabbo and Stilta.
    if (!IsMonster(type)) return;
    listMonster.clear();
    const NamePrefabPool kind = type == TypeCharacter::GrabboMonster   ? NamePrefabPool::BossGrabbo_Control
                                : type == TypeCharacter::StiltaMonster ? NamePrefabPool::BossStilta_Control
                                                                       : NamePrefabPool::BossClanko_Control;
    ng::GameObject* o = RandomMonsterSpawn(kind, character_point);
    BossManager* monster = o ? o->GetComponent<BossManager>() : nullptr;
    if (!monster) {
        ng::log::Error(levelName + ": the pool gave no " + ToString(kind) + " monster");
        return;
    }
    gc->GetCharacterControl(o);
    FollowWithCamera(o);
    Instance_CharAI(kBotCount);
    listMonster.emplace_back(monster);
}

void LevelController::Instance_CharAI(int32_t numberCharAI) {
    PoolingManager* pool = PoolingManager::Instance();
    MatchHud* hud = gameplaymenuControl;
    ng::Random& random = engine().random();
    int32_t boostBudget = kBoostBudget;
    for (int32_t a = 0; a < numberCharAI; ++a) {
        ng::GameObject* o =
            pool ? pool->GetObject(NamePrefabPool::Character_AI, PointOf(character_point)) : nullptr;
        CharacterManager* bot = o ? o->GetComponent<CharacterManager>() : nullptr;
        if (!bot) {
            ng::log::Error(levelName + ": the pool gave no Character_AI survivor");
            // Ends the whole loop: the bots placed so far stay in the match, and no more are asked
            // for.
            return;
        }
        const float r = random.Range(-kBotSpread, kBotSpread);
        o->transform().SetPosition(StartPosition() + Vec3{r, kBotRowY, 0});
        std::string name;
        if (hud) {
            const auto& names = hud->listNamePlayer();
            // A bot beyond the end of the name list, or one placed without a match screen, plays
            // with an empty name.
            if (static_cast<size_t>(a) < names.size())
                name = names[static_cast<size_t>(a)];
            else
                ng::log::Warning(levelName + ": no drawn name for bot " + std::to_string(a + 1));
        }
        // The first half wear plain bot skins, the rest skins of the player's set.
        const bool hasPlayerSkin = a >= numberCharAI / 2;
        // The halving rounds down: of 9 bots, 0 to 3 draw from the plain skins and 4 to 8 from the
        // player's set. The flag goes along with the number, because the same number means a
        // different skin in each set.
        const int32_t skin = random.Range(0, hasPlayerSkin ? kPlayerSkins : kBotSkins);
        skinCharRandom = skin;
        bot->SetDataInit(a + 1, skin, name, hasPlayerSkin);
        if (hud) hud->LoadAlivePanel(a + 1, skin, hasPlayerSkin);
        // Drawn for each bot, even when the budget is spent, so the check uses one random number
        // per bot. At most kBoostBudget bots get the skill, and earlier bots have the first
        // chance.
        const float v = random.Value();
        if (boostBudget > 0 && v < kBoostChance) {
            bot->Accelation_Skill();
            --boostBudget;
        }
        listCharacter.emplace_back(bot);
        // The index starts at 0 and the limit is included, so bots 0 to 5, six in all, get the
        // long reach.
        bot->radiusAttack = a <= kLongReachBots ? kLongReach : kShortReach;
    }
}

ng::GameObject* LevelController::RandomMonsterSpawn(NamePrefabPool kind,
                                                    const ng::Handle<ng::GameObject>& parent) {
    // Dead handles are left out before the draw, so the random index lands on a usable point and
    // each one is equally likely.
    std::vector<Vec3> spawns;
    for (auto& h : posInstanceBossGrabbo)
        if (ng::GameObject* p = h.Get()) spawns.push_back(p->transform().position());
    if (spawns.empty()) {
        ng::log::Error(levelName + ": no monster spawn point");
        return nullptr;
    }
    PoolingManager* pool = PoolingManager::Instance();
    // Returns null without a message, as the callers log the missing monster themselves.
    if (!pool) return nullptr;
    const Vec3 at = spawns[static_cast<size_t>(engine().random().Range(0, static_cast<int>(spawns.size())))];
    return pool->GetObject(kind, at, PointOf(parent));
}

// An AI monster goes under boss_point, while the player's own monster is spawned under
// character_point.
void LevelController::InstanceAIMonster(NamePrefabPool kind) {
    ng::GameObject* o = RandomMonsterSpawn(kind, boss_point);
    BossManager* monster = o ? o->GetComponent<BossManager>() : nullptr;
    if (!monster) {
        ng::log::Error(levelName + ": the pool gave no " + ToString(kind) + " monster");
        return;
    }
    listMonster.emplace_back(monster);
}

void LevelController::Instance_BossGrabbo() {
    InstanceAIMonster(NamePrefabPool::BossGrabboAI);
}
void LevelController::Instance_BossStilta() {
    InstanceAIMonster(NamePrefabPool::BossStiltaAI);
}
void LevelController::Instance_BossClanko() {
    InstanceAIMonster(NamePrefabPool::BossClankoAI);
}

// The comparison is strict, so a position exactly kKeyMinApart from an earlier one passes, as does
// any position while the list is empty.
bool LevelController::IsCheckPosInstanceKey(Vec3 position) const {
    return std::none_of(lstPosKey.begin(), lstPosKey.end(),
                        [&](const Vec3& p) { return Vec2::Distance(p.xy(), position.xy()) < kKeyMinApart; });
}

// Fills lstPosKey with positions that are far enough from the start point and from one another.
// Candidates are tested against the picks made so far, so the order in which they are drawn shapes
// the result.
bool LevelController::GetPosInstanceKey() {
    lstPosKey.clear();
    const Vec2 start = StartPosition().xy();
    auto accept = [&](const Vec3& p) {
        if (Vec2::Distance(p.xy(), start) > kKeyMinFromStart && IsCheckPosInstanceKey(p))
            lstPosKey.push_back(p);
    };
    const size_t target = static_cast<size_t>(kKeyCandidates);
    ng::Random& random = engine().random();
    // Random draws, as many as a level with room ever needs; then one pass over every position in a
    // shuffled order tells a level that is merely crowded from one that has no room at all.
    const size_t maxDraws = kDrawsPerPosition * listPosGrid.size();
    // The same position may be drawn more than once; its distance of 0 to itself keeps it from
    // being added twice. 100 positions allow 6400 draws, and an empty grid allows none, so Range
    // is not called with an empty interval.
    for (size_t draw = 0; draw < maxDraws && lstPosKey.size() < target; ++draw)
        accept(listPosGrid[static_cast<size_t>(random.Range(0, static_cast<int>(listPosGrid.size())))]);
    if (lstPosKey.size() < target) {
        // Shuffles a copy, leaving the roaming list in lattice order. The picks already made are
        // kept; if the pass ends short of the target, no other position can be added to them.
        std::vector<Vec3> rest = listPosGrid;
        Shuffle(rest, engine());
        for (const Vec3& p : rest) {
            if (lstPosKey.size() >= target) break;
            accept(p);
        }
    }
    if (lstPosKey.size() < target) {
        ng::log::Error(levelName + ": only " + std::to_string(lstPosKey.size()) +
                       " roaming positions lie more than " +
                       std::to_string(static_cast<int>(kKeyMinFromStart)) +
                       " units from the start point and " + std::to_string(static_cast<int>(kKeyMinApart)) +
                       " units apart; the target objects need " + std::to_string(kKeyCandidates));
        // lstPosKey keeps the positions that were found, and LoadKeyLevel still uses them.
        return false;
    }
    return true;
}

void LevelController::LoadKeyLevel(int32_t numberKey) {
    if (numberKey > kKeyCandidates) {
        ng::log::Warning(levelName + ": " + std::to_string(numberKey) +
                         " target objects asked for; at most " + std::to_string(kKeyCandidates) +
                         " can be placed");
        numberKey = kKeyCandidates;
    }
    GetPosInstanceKey();
    // The result of the draw is not needed here, because the list's size limits the loop: 6
    // objects wanted and 4 positions found place 4.
    const int32_t placeable = std::min(numberKey, static_cast<int32_t>(lstPosKey.size()));
    PoolingManager* pool = PoolingManager::Instance();
    for (int32_t i = 0; i < placeable; ++i) {
        ng::GameObject* o = pool ? pool->GetObject(NamePrefabPool::KeyLevel, PointOf(key_point)) : nullptr;
        KeyLevel* key = o ? o->GetComponent<KeyLevel>() : nullptr;
        if (!key) {
            ng::log::Error(levelName + ": the pool gave no KeyLevel target object");
            return;
        }
        lstKey.emplace_back(key);
        // The loop index doubles as the piece number, so no two objects of this call show the same
        // piece of the set.
        key->Init(i);
        o->transform().SetPosition(lstPosKey[static_cast<size_t>(i)]);
    }
    // Runs after the loop, when the new target objects are initialised and stand at their final
    // positions.
    CharacterManager::RefreshBotsKeyList();
}

void LevelController::Instance_Machine() {
    listMachineIngame.clear();
    // Divides by a fixed 3, not by the number of machine points, and rounds down: 9 target objects
    // give 3 per machine, and so would 10.
    numberTabmachine = GameData::TargetObjectsFor(level::Night()) / 3;
    if (!engine().HasTemplate(machineTemplate)) {
        ng::log::Error(levelName + ": no machine template \"" + machineTemplate + "\"");
        return;
    }
    for (auto& h : posInstanceMachine) {
        ng::GameObject* at = h.Get();
        // Missing points and failed machines are skipped, so an index in listMachineIngame need
        // not match the one in posInstanceMachine.
        if (!at) continue;
        ng::GameObject* o = engine().Instantiate(machineTemplate, pointMachine.Get());
        MachineController* m = o ? o->GetComponent<MachineController>() : nullptr;
        if (!m) continue;
        o->transform().SetPosition(at->transform().position());
        // Every machine gets the same share, however many are actually placed.
        m->InitData(numberTabmachine);
        listMachineIngame.emplace_back(m);
    }
}
