/*
 * Switches a vent between open and closed: state, picture and sound change together, and a named
 * coroutine does the closing after a delay.
 */
#include "game/match/holepipe_control.h"

#include "engine/render/sprite_renderer.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/data/game_data.h"
#include "game/match/game_controller.h"
#include "game/match/level_support.h"

namespace {
constexpr const char* kCloseRoutine = "CloseHolepipe";
}

const char* ToString(STATE_HOLEPIPE state) {
    return state == STATE_HOLEPIPE::OPEN ? "OPEN" : "CLOSE";
}

void HolepipeControl::Show(const std::string& picture) {
    if (auto* s = holepipe.Get()) s->SetArt(picture);
}

void HolepipeControl::OpenHolepipe() {
    // Drops a close still pending from an earlier call. Without this, a vent reopened 3 s into a 5
    // s wait would shut 2 s later.
    StopRoutine(kCloseRoutine);
    state_holepipe = STATE_HOLEPIPE::OPEN;
    Show(openState);
    level::PlayObjectSound(audioController.Get(), "DoorOpen");
    StartRoutine(CloseLater(), kCloseRoutine);
}

ng::Routine HolepipeControl::CloseLater() {
    co_await GameData::TimeCloseHolePipe.Wait();
    state_holepipe = STATE_HOLEPIPE::CLOSE;
    Show(closeState);
    level::PlayObjectSound(audioController.Get(), "DoorClose");
}

// Only turns the marker on, for a player's monster with isCarry set;
// LevelController::SetStateHolepipe turns it off.
void HolepipeControl::OnBecameInvisible() {
    GameController* gc = level::Referee();
    if (!gc || !level::PlayerIsMonster() || level::MarkerShown(wayholepoint)) return;
    ng::GameObject* player = gc->_bossControl.Get();
    BossManager* monster = player ? player->GetComponent<BossManager>() : nullptr;
    if (monster && monster->isCarry) level::ShowMarker(wayholepoint, true);
}
