/*
 * Keeps the end point's marker in step with the match. CheckWaypoint hides it once the match is
 * decided and otherwise shows it; it runs when the object leaves the screen with its marker
 * hidden, and again on Lose or Victory.
 */
#include "game/match/target_move_end_level.h"

#include "game/foundation/event_dispatcher.h"
#include "game/match/level_support.h"

void TargetMoveEndLevel::CheckWaypoint() {
    if (level::MatchDecided()) {
        level::ShowMarker(wayarrow, false);
        return;
    }
    if (!level::MarkerShown(wayarrow)) level::ShowMarker(wayarrow, true);
}

void TargetMoveEndLevel::OnStart() {
    // OnDestroy rebuilds this listener from the same object and method to unregister it, so the
    // two must stay matched.
    const EventListener l(this, &TargetMoveEndLevel::OnMatchEnd);
    EventDispatcherExtension::RegisterListener(this, EventID::Lose, l);
    EventDispatcherExtension::RegisterListener(this, EventID::Victory, l);
    listening_ = true;
}

void TargetMoveEndLevel::OnDestroy() {
    if (!listening_) return;
    const EventListener l(this, &TargetMoveEndLevel::OnMatchEnd);
    level::StopListening(EventID::Lose, l);
    level::StopListening(EventID::Victory, l);
}

void TargetMoveEndLevel::OnMatchEnd(ng::Component*, const std::any&) {
    CheckWaypoint();
}

void TargetMoveEndLevel::OnBecameInvisible() {
    if (!level::MarkerShown(wayarrow)) CheckWaypoint();
}
