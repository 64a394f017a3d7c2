// The pilots autoplay hands the player's character to, one per side. Each one steers through the
// player's own controls (the stick and the hand button), with the brains the game gives its own
// characters. A side whose pilot is already installed (a test's) keeps it.
#include "engine/core/game_object.h"
#include "game/automation/autoplay.h"
#include "game/characters/monsters/monster_autopilot.h"
#include "game/characters/survivors/survivor_autopilot.h"

void InstallDefaultAutoplayPilots() {
    // Survivor: the bots' logic with a player's goals.
    if (!HasAutoplayPilot(AutoplaySide::Survivor))
        SetAutoplayPilot(AutoplaySide::Survivor, [](ng::GameObject& o) {
            if (!o.GetComponent<SurvivorAutopilot>()) o.AddComponent<SurvivorAutopilot>();
        });
    // Monster: the AI monster's logic acting through the monster player's controls.
    if (!HasAutoplayPilot(AutoplaySide::Monster))
        SetAutoplayPilot(AutoplaySide::Monster, [](ng::GameObject& o) {
            if (!o.GetComponent<MonsterAutopilot>()) o.AddComponent<MonsterAutopilot>();
        });
}
