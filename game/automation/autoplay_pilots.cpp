// The pilots autoplay hands the player's character to, one per side. Each one steers through the
// player's own controls (the stick and the hand button), with the brains the game gives its own
// characters.
#include "game/automation/autoplay.h"

void InstallDefaultAutoplayPilots() {
    // Survivor: the bots' logic with a player's goals (lands with the survivor bots).
    // Monster: the AI monster's logic acting through the monster player's controls.
}
