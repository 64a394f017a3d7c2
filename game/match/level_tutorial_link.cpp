/*
 * Keeps the one link that every caller shares, built on first use.
 */
#include "game/match/level_tutorial_link.h"

LevelTutorialLink& LevelTutorialLink::Current() {
    static LevelTutorialLink link;
    return link;
}
