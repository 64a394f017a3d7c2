#pragma once
// One JSON document of the running game, named with the game's own field names: the active scene,
// the progress record exactly as stored, and the match when one is running.
#include <nlohmann/json.hpp>

namespace ng {
class Engine;
}

nlohmann::ordered_json DumpGame(ng::Engine& engine);
