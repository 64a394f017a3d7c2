/*
 * Gathers the changes to the engine's time scale in one place. The pause and continue events,
 * SetPause and the slow motion calls all pass through SetTimeScale, which refuses values it cannot
 * use, and the last accepted call wins because no earlier scale is remembered. Continuing
 * therefore gives normal speed even if slow motion was on before the pause.
 */
#include "game/match/time_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/foundation/event_dispatcher.h"

void TimeManager::OnStart() {
    EventDispatcherExtension::RegisterListener(this, EventID::PauseGame,
                                               EventListener(this, &TimeManager::OnPauseGame));
    EventDispatcherExtension::RegisterListener(this, EventID::ContinueGame,
                                               EventListener(this, &TimeManager::OnContinueGame));
    listening_ = true;
}

void TimeManager::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    // The bus may have been cleared already (a scene change in tests).
    if (EventDispatcher::HasListener(EventID::PauseGame))
        EventDispatcher::RemoveListener(EventID::PauseGame, EventListener(this, &TimeManager::OnPauseGame));
    if (EventDispatcher::HasListener(EventID::ContinueGame))
        EventDispatcher::RemoveListener(EventID::ContinueGame,
                                        EventListener(this, &TimeManager::OnContinueGame));
}

// isPause records calls to this method only; the pause and continue events change the scale and
// leave the flag alone.
void TimeManager::SetPause(bool pause) {
    isPause = pause;
    SetTimeScale(pause ? 0.0f : 1.0f);
}

void TimeManager::SetTimeScale(float value) {
    if (!(value >= 0)) {  // also catches NaN
        ng::log::Warning("TimeManager: time scale " + std::to_string(value) + " refused, keeping " +
                         std::to_string(engine().time().timeScale));
        return;
    }
    engine().time().timeScale = value;
}

// The step is worked out from the scale actually in force, not from the argument, so a refused
// value leaves the two in agreement. A scale of 0.5 gives 0.02 x 0.5 = 0.01.
void TimeManager::Slomotion(float scale) {
    SetTimeScale(scale);
    fixedDeltaTime = 0.02f * engine().time().timeScale;
}

void TimeManager::DoNormal() {
    SetTimeScale(1);
    fixedDeltaTime = 0.02f;
}

void TimeManager::OnPauseGame(ng::Component*, const std::any&) {
    SetTimeScale(0);
}

void TimeManager::OnContinueGame(ng::Component*, const std::any&) {
    SetTimeScale(1);
}
