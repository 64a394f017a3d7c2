#pragma once
// Developer switches of a match, set from the command line (never by a player's road):
//   deal    the mini-task kinds dealt first on the second night, to the flagged spots nearest the
//           start point in order (--deal); the other spots get the usual shuffled deal of the rest
#include <vector>

#include "game/data/enums.h"

struct MatchDevOptions {
    static inline std::vector<MissionIngameName> deal;
};
