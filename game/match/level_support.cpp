/*
 * Answers the level objects' shared questions about the running match and plays named clips on
 * decorations. The questions go through Referee(), the game data or the HUD, and each has a
 * fallback answer, so a level object can ask them in a scene with no match. LevelAnimator keeps
 * its clips by name; enabling it plays the chosen one and disabling it kills the tweens on its
 * object.
 */
#include "game/match/level_support.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/character_audio_controller.h"
#include "game/match/game_controller.h"
#include "game/match/match_hud.h"

namespace level {

GameController* Referee() {
    return GameController::Exists() ? GameController::Instance() : nullptr;
}

ModeGameType Night() {
    GameData* data = GameData::I();
    return data ? data->CurrentNight() : ModeGameType::Night1;
}

bool MatchDecided() {
    GameController* gc = Referee();
    return gc && (gc->isWin || gc->isLose);
}

bool PlayerIsSurvivor() {
    GameController* gc = Referee();
    return gc && gc->typeCharacter == TypeCharacter::Pipkin;
}

bool PlayerIsMonster() {
    GameController* gc = Referee();
    return gc && IsMonster(gc->typeCharacter);
}

float SecondsLeft() {
    MatchHud* hud = CurrentMatchHud();
    return hud ? hud->currentTimeCountdown() : kMatchSeconds;
}

bool MarkerShown(const ng::Handle<ng::GameObject>& marker) {
    ng::GameObject* o = marker.Get();
    return o && o->activeSelf();
}

void ShowMarker(const ng::Handle<ng::GameObject>& marker, bool shown) {
    if (ng::GameObject* o = marker.Get()) o->SetActive(shown);
}

void StopListening(EventID id, const EventListener& listener) {
    if (EventDispatcher::HasListener(id)) EventDispatcher::RemoveListener(id, listener);
}

void PlayObjectSound(CharacterAudioController* emitter, const std::string& name) {
    if (emitter && AudioManager::Exists()) emitter->ShotAudioClipNoAdd(name);
}

}  // namespace level

bool LevelAnimator::Play(const std::string& name) {
    if (!isActiveAndEnabled()) return false;
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        ng::log::Debug("LevelAnimator on \"" + gameObject().name() + "\" has no clip \"" + name + "\"");
        return false;
    }
    // Recorded before the clip runs, so a clip that reads lastClip() or playCount() sees its own
    // play. A refused call changes neither.
    lastClip_ = name;
    ++playCount_;
    it->second(*this);
    return true;
}

void LevelAnimator::OnEnable() {
    if (!enableClip.empty()) Play(enableClip);
}

void LevelAnimator::OnDisable() {
    // Killing by object needs no record of what each clip started, and it ends looping tweens that
    // would not finish by themselves.
    engine().tweens().Kill(&gameObject());
}
