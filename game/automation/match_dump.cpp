/*
 * Reads the level controller and turns the level's objects into JSON arrays, one entry per object.
 * Two templates do the walking: one follows the controller's own lists of handles, the other
 * searches the level's object tree by component type. Both start an entry with the shared position
 * fields and then call a lambda that adds the fields of that type. Nothing is kept between calls,
 * and the level is only read.
 */
#include "game/automation/match_dump.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/characters/monsters/boss_control.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/monsters/monster_autopilot.h"
#include "game/characters/survivors/character_ai.h"
#include "game/characters/survivors/character_manager.h"
#include "game/characters/survivors/survivor_autopilot.h"
#include "game/foundation/runtime.h"
#include "game/match/cabinet_item.h"
#include "game/match/door_object.h"
#include "game/match/holepipe_control.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"
#include "game/match/machine_controller.h"
#include "game/match/match_hud.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/target_key_level.h"
#include "game/match/target_move_end_level.h"

using Json = nlohmann::ordered_json;

namespace {

// Starts an entry with what the level objects have in common. The position is the world one,
// without z, and "active" also takes the parents into account: an object switched on under a
// switched-off parent gives false.
Json Place(const ng::Component& c) {
    Json j;
    const ng::Vec3 p = c.transform().position();
    j["x"] = p.x;
    j["y"] = p.y;
    j["active"] = c.gameObject().activeInHierarchy();
    return j;
}

// Handles that no longer resolve are skipped without leaving a gap, so an index in the output need
// not be the index in the game's list. With three handles of which the second is dead, the third
// object is entry 1.
template <class T, class F>
Json List(const std::vector<ng::Handle<T>>& list, F fields) {
    Json out = Json::array();
    for (const auto& h : list)
        if (T* t = h.Get()) {
            Json j = Place(*t);
            fields(*t, j);
            out.push_back(std::move(j));
        }
    return out;
}

// For objects the controller keeps no list of: they are collected from the tree under root, and
// the object's name is added so that entries can be told apart.
template <class T, class F>
Json Found(const ng::GameObject& root, F fields) {
    Json out = Json::array();
    for (T* t : root.GetComponentsInChildren<T>(true)) {
        Json j = Place(*t);
        j["name"] = t->gameObject().name();
        fields(*t, j);
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace

// Leaves doc untouched when there is no engine or no level controller. The engine test has to come
// first, because the fallback search below goes through GameEngine().
void AppendMatchDump(Json& doc) {
    if (!HasGameEngine()) return;
    // The registered instance is preferred; the search by type covers a controller that is in the
    // scene but not registered as the instance.
    LevelController* lc = LevelController::Exists() ? LevelController::Instance()
                                                    : GameEngine().FindObjectOfType<LevelController>(true);
    if (!lc) return;
    MatchHud* hud = CurrentMatchHud();
    // Null means that there is no HUD, which a script can tell from a countdown that has reached
    // 0.
    doc["currentTimeCountdown"] = hud ? Json(hud->currentTimeCountdown()) : Json(nullptr);
    doc["listPosGrid"] = lc->listPosGrid.size();
    if (TargetKeyLevel* start = lc->startPoint.Get()) {
        Json s = Place(*start);
        s["currCollect"] = start->currCollect;
        s["waystartpoint"] = level::MarkerShown(start->waystartpoint);
        doc["startPoint"] = s;
    } else {
        doc["startPoint"] = nullptr;
    }
    // Unlike "startPoint", which becomes null, "targetMoveEnd" is left out altogether when the
    // level has none.
    if (TargetMoveEndLevel* end = lc->targetMoveEnd.Get()) {
        Json e = Place(*end);
        e["wayarrow"] = level::MarkerShown(end->wayarrow);
        doc["targetMoveEnd"] = e;
    }
    doc["listMissionIngame"] = List(lc->listMissionIngame, [](MissionInGameController& m, Json& j) {
        j["missionIngameName"] = ToString(m.missionIngameName);
        j["randomMission"] = m.randomMission;
        j["completed"] = m.completed;
        j["waiting"] = m.waiting;
        // False covers both a missing box and a disabled one; the pointer test also guards the
        // call after it. "mybox" of the cabinets works the same way.
        j["myBox"] = m.myBox && m.myBox->enabled();
        j["waypoint"] = level::MarkerShown(m.waypoint);
    });
    doc["lstKey"] = List(lc->lstKey, [](KeyLevel& k, Json& j) {
        j["idIcon"] = k.idIcon;
        j["tag"] = k.gameObject().tag();
        j["waypoint"] = level::MarkerShown(k.waypoint);
    });
    doc["listMachineIngame"] = List(lc->listMachineIngame, [](MachineController& m, Json& j) {
        j["numberActive"] = m.numberActive;
        j["waypoint"] = level::MarkerShown(m.waypoint);
    });
    const ng::GameObject& root = lc->gameObject();
    doc["doors"] = Found<DoorObject>(root, [](DoorObject& d, Json& j) {
        j["isVertical"] = d.isVertical;
        // A door counts as open while its count of open routines is above zero, so with two
        // running it stays open until both have ended.
        j["open"] = d.openRoutines() > 0;
        Json tags = Json::array();
        // Empty switch slots are dropped, so the array can be shorter than switchDoor.
        for (auto& s : d.switchDoor)
            if (s) tags.push_back(s->gameObject().tag());
        j["switchDoor"] = tags;
    });
    doc["vents"] = Found<HolepipeControl>(root, [](HolepipeControl& v, Json& j) {
        j["state_holepipe"] = ToString(v.state_holepipe);
        j["wayholepoint"] = level::MarkerShown(v.wayholepoint);
    });
    doc["cabinets"] = Found<CabinetItem>(root, [](CabinetItem& c, Json& j) {
        j["stateCabinet"] = c.stateCabinet;
        j["mybox"] = c.mybox && c.mybox->enabled();
    });
    doc["listCharacter"] = List(lc->listCharacter, [](CharacterManager& c, Json& j) {
        j["id_Player"] = c.id_Player;
        j["id_Skin"] = c.id_Skin;
        j["botHasSkin"] = c.botHasSkin;
        j["nameDisplay"] = c.DisplayName();
        j["stateAnim"] = ToString(c.stateAnim);
        j["isCarry"] = c.isCarry;
        j["isDead"] = c.isDead;
        j["isWin"] = c.isWin;
        j["isLose"] = c.isLose;
        j["currentBox"] = c.currentBox;
        j["radiusAttack"] = {c.radiusAttack.x, c.radiusAttack.y};
        j["plusSpeed"] = c.plusSpeed;
        j["isCabinetHide"] = c.isCabinetHide;
        // The keys in this block exist just for computer-played survivors. On any other character
        // a lookup of "runEscape", for example, finds no value at all.
        if (auto* bot = dynamic_cast<CharacterAI*>(&c)) {
            j["state_machine"] =
                bot->state_machine == CharacterAI::STATECHARACTER_MACHINE::MOVEAI ? "MOVEAI" : "IDLE";
            j["runEscape"] = bot->runEscape;
            j["runToMission"] = bot->runToMission;
            j["isCanCabinet"] = bot->isCanCabinet;
            const ng::Vec2 marker = bot->MarkerPosition();
            j["target"] = {{"x", marker.x}, {"y", marker.y}};
        }
        // Comes after the bot block on purpose: both write "target", and the later assignment
        // wins. A character with both parts shows the autopilot's destination, not the bot's
        // marker.
        if (auto* pilot = c.GetComponent<SurvivorAutopilot>()) {
            j["autopilot"] = SurvivorAutopilot::ToString(pilot->goal());
            j["target"] = {{"x", pilot->destination().x}, {"y", pilot->destination().y}};
        }
    });
    doc["listMonster"] = List(lc->listMonster, [](BossManager& m, Json& j) {
        j["typeBoss"] = ToString(m.typeBoss);
        j["state_machine"] = ToString(m.state_machine);
        j["stateAnim"] = ToString(m.stateAnim);
        j["isWalk"] = m.isWalk;
        j["isRun"] = m.isRun;
        j["isAttack"] = m.isAttack;
        j["isScan"] = m.isScan;
        j["isStopMove"] = m.isStopMove;
        j["isCarry"] = m.isCarry;
        j["isHole"] = m.isHole;
        j["isWin"] = m.isWin;
        j["isLose"] = m.isLose;
        // The survivor aimed at or carried, by id (-1: none).
        CharacterManager* aimed = BossManager::SurvivorOf(m.targetAction);
        // The monster's aim is reduced to a survivor id, which can be matched with "id_Player" in
        // listCharacter. The same goes for the caught survivor below.
        j["targetAction"] = aimed ? aimed->id_Player : -1;
        CharacterManager* caught = m.characterCaught.Get();
        j["characterCaught"] = caught ? caught->id_Player : -1;
        // Without a marker the target reads 0, 0, which looks the same as a marker standing at the
        // origin.
        if (auto* ai = dynamic_cast<BossAI*>(&m)) {
            const ng::GameObject* marker = ai->target.Get();
            const ng::Vec3 p = marker ? marker->transform().position() : ng::Vec3{};
            j["target"] = {{"x", p.x}, {"y", p.y}};
        }
        // Fields of the player-controlled monster. "autopilot" is added just when that component
        // is attached, so its absence means that no autopilot is on the monster.
        if (auto* player = dynamic_cast<BossControl*>(&m)) {
            j["warningAttack"] = player->MarkerShown();
            j["move_arrow"] = {player->move_arrow.x, player->move_arrow.y};
            j["skillSpeed"] = player->skillSpeed;
            if (auto* pilot = player->gameObject().GetComponent<MonsterAutopilot>())
                j["autopilot"] = MonsterAutopilot::ToString(pilot->goal());
        }
    });
}
