/*
 * Builds a JSON snapshot of the running tutorial and stores it under one key of the caller's
 * document. The data comes from two singletons: the scene manager gives the script state and the
 * objects in the level, and the play menu gives what the HUD shows. Everything is gathered into a
 * local object and attached in the last step, so an early return leaves the document as it was.
 * Missing objects become JSON null, so a reader can tell "not there" from "there but inactive".
 */
#include "game/automation/tutorial_dump.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/automation/dump.h"
#include "game/characters/survivors/character_control.h"
#include "game/match/key_level.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/single_joystick.h"
#include "game/match/slot_items_ingame.h"
#include "game/match/target_key_level.h"
#include "game/tutorial/tutorial_play_menu.h"
#include "game/tutorial/tutorial_scene_manager.h"

namespace {

// Gives position and active state, or JSON null for a null object. z is left out. "active" comes
// from activeInHierarchy(), so an inactive parent also makes it false.
nlohmann::ordered_json Place(const ng::GameObject* o) {
    if (!o) return nullptr;
    const ng::Vec3 p = o->transform().position();
    return {{"x", p.x}, {"y", p.y}, {"active", o->activeInHierarchy()}};
}

}  // namespace

void AppendTutorialDump(nlohmann::ordered_json& doc) {
    if (!TutorialSceneManager::Exists()) return;
    // Exists() may find one made on demand; only a scene's own manager counts.
    TutorialSceneManager* m = TutorialSceneManager::Instance();
    if (!m->characterControl) return;
    nlohmann::ordered_json t;
    t["mode"] = m->mode();
    t["step"] = ToString(m->step);
    t["completed"] = m->completed();
    t["activeMission"] = ToString(m->activeMission);
    t["missionIngameName"] = ToString(m->missionIngameName);
    t["currentValueMachine"] = m->currentValueMachine;
    t["totalValueMachine"] = m->totalValueMachine;
    t["indexTutorial3"] = m->indexTutorial3;
    t["exitY"] = m->exitY;
    const CharacterControl* c = m->characterControl.Get();
    t["player"] = Place(c ? &c->gameObject() : nullptr);
    // Indexing a null JSON value turns it into an object, so extra fields are added only when the
    // object exists; otherwise "player" would stop being null.
    if (c) t["player"]["currentBox"] = c->currentBox;
    const KeyLevel* key = m->keyLevel.Get();
    t["keyLevel"] = Place(key ? &key->gameObject() : nullptr);
    const TargetKeyLevel* start = m->targetKeyLevel.Get();
    t["targetKeyLevel"] = Place(start ? &start->gameObject() : nullptr);
    const MissionInGameController* spot = m->missionIngameControl.Get();
    t["missionIngameControl"] = Place(spot ? &spot->gameObject() : nullptr);
    if (spot) t["missionIngameControl"]["completed"] = spot->completed;
    const MachineController* machine = m->machineController.Get();
    t["machineController"] = Place(machine ? &machine->gameObject() : nullptr);
    if (machine) t["machineController"]["numberActive"] = machine->numberActive;
    t["groundBoundObject"] = Place(m->groundBoundObject.Get());
    t["lineTutorialObj"] = Place(m->lineTutorialObj.Get());
    t["gateTrans"] = Place(m->gateTrans.Get());
    // Without a valid play menu the "hud" key is absent rather than null.
    if (TutorialPlayMenu::IsInstanceValid()) {
        const TutorialPlayMenu* hud = TutorialPlayMenu::I();
        nlohmann::ordered_json h;
        // A missing label reads as an empty string, so "title" and "hint" are strings either way.
        h["title"] = hud->titleText ? hud->titleText->text : "";
        h["hint"] = hud->hintText ? hud->hintText->text : "";
        h["highlighted"] = hud->highlighted();
        h["overlay"] = DumpShown(hud->blockClickImage ? &hud->blockClickImage->gameObject() : nullptr);
        h["stick"] = DumpShown(hud->singleJoyStick ? &hud->singleJoyStick->gameObject() : nullptr);
        h["attackHandButton"] =
            DumpShown(hud->attackHandButton ? &hud->attackHandButton->gameObject() : nullptr);
        h["missionButton"] = hud->IsMissionButtonActive();
        // The counter text is reported only while its display is shown, and null stands for a
        // hidden counter.
        h["machineCounter"] = DumpShown(hud->itemDisplayMissionObj)
                                  ? nlohmann::ordered_json(hud->valueMachineDisplayText->text)
                                  : nlohmann::ordered_json(nullptr);
        h["complete"] = hud->completeShown();
        nlohmann::ordered_json slots = nlohmann::ordered_json::array();
        // The same index reads both lists, so slotsDone() must hold at least as many entries as
        // listSlotItemIngame.
        for (size_t i = 0; i < hud->listSlotItemIngame.size(); ++i)
            slots.push_back({{"idSlot", hud->listSlotItemIngame[i]->idSlot}, {"done", hud->slotsDone()[i]}});
        h["listSlotItemIngame"] = slots;
        t["hud"] = h;
    }
    doc["tutorial"] = t;
}
