/*
 * Holds the HUD pointer in one function-local static; clearing compares first, so a late clear
 * cannot drop a successor.
 */
#include "game/match/match_hud.h"

namespace {
MatchHud*& Current() {
    static MatchHud* hud = nullptr;
    return hud;
}
}  // namespace

MatchHud* CurrentMatchHud() {
    return Current();
}

void SetCurrentMatchHud(MatchHud* hud) {
    Current() = hud;
}

void ClearCurrentMatchHud(MatchHud* hud) {
    if (Current() == hud) Current() = nullptr;
}
