#pragma once
// The on-screen controls part of the game dump ("controls"): the stick's mode, where it is and
// where its home is (script coordinates: reference UI units, top-left origin, y down), whether it
// shows and which finger holds it, and every action button's press count.
#include <nlohmann/json.hpp>

namespace ng {
class Engine;
}

// Adds "controls" to doc when a stick or an action button exists; leaves doc alone otherwise.
void AppendControlsDump(ng::Engine& engine, nlohmann::ordered_json& doc);
