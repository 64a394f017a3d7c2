/*
 * Polls three keys each frame and pushes the match forward through its own calls: a posted mission
 * event, CheckWin or DeadState. The actions are static and look the match up through its
 * singletons, so each one tests that they exist and returns without effect when they don't.
 */
#include "game/automation/dev_shortcuts.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_control.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/level_controller.h"

void DevShortcuts::OnUpdate() {
    auto* input = engine().GetSystem<ng::InputSystem>();
    if (!input) return;
    if (input->GetKeyDown(kCompleteMissionKey)) CompleteMission();
    if (input->GetKeyDown(kWinKey)) WinNight();
    if (input->GetKeyDown(kCaughtKey)) PlayerCaught();
}

void DevShortcuts::CompleteMission() {
    // Through the match screen, as its mission button would: only while it is up.
    GamePlayMenu* menu = GamePlayMenu::IsInstanceValid() ? GamePlayMenu::I() : nullptr;
    if (!menu || !menu->isActiveAndEnabled()) return;
    GameController* gc = GameController::Exists() ? GameController::Instance() : nullptr;
    MissionIngameName kind = gc ? gc->activeMission : MissionIngameName::None;
    // With no active mission the first of the level's spot kinds stands in; a level without spots
    // posts nothing.
    if (kind == MissionIngameName::None) {
        const std::vector<MissionIngameName> kinds = menu->level().MissionSpotKinds();
        if (kinds.empty()) return;
        kind = kinds.front();
    }
    EventDispatcherExtension::PostEvent(menu, EventID::MissionCompleled, kind);
}

void DevShortcuts::WinNight() {
    if (!GameController::Exists()) return;
    GameController* gc = GameController::Instance();
    ng::log::Info("cheat: the night's objectives are met");
    if (IsMonster(gc->typeCharacter)) {
        const auto bots = static_cast<int32_t>(gc->environment().Survivors().size());
        // Passes the kills still needed in one go: 5 survivors with 2 already killed gives 3. The
        // floor of 1 keeps the count positive when none are left.
        gc->CheckWin(gc->typeCharacter, std::max(1, bots - gc->currentKillEnemy));
        return;
    }
    // Cleared before CheckWin runs, so that call already sees the new value.
    gc->isTargetEnd = false;  // the third night's end point counts as reached
    const int32_t left = GameData::TargetObjectsFor(gc->CurrentNight()) - gc->currentCollectObject;
    // The survivor side is passed as Pipkin, whichever survivor is being played. The count is what
    // is left of the night's target, for example 8 wanted and 5 collected gives 3, and again at
    // least 1.
    gc->CheckWin(TypeCharacter::Pipkin, std::max(1, left));
}

void DevShortcuts::PlayerCaught() {
    if (!GameController::Exists() || !LevelController::Exists()) return;
    GameController* gc = GameController::Instance();
    ng::GameObject* player = gc->_charControl.Get();
    auto* control = player ? player->GetComponent<CharacterControl>() : nullptr;
    // A player object without a CharacterControl has nothing to catch, so the shortcut ends here.
    if (!control) return;
    BossType by = BossType::Grabbo;
    // Handles that no longer resolve are passed over; the first live monster names the catcher. If
    // there is none, Grabbo from above stands.
    for (const auto& m : LevelController::Instance()->listMonster)
        if (BossManager* boss = m.Get()) {
            by = boss->typeBoss;
            break;
        }
    ng::log::Info(std::string("cheat: ") + ToString(by) + " catches the player");
    control->DeadState(by, nullptr);
}
