#pragma once
// The mini-task popups, registered as templates under "Prefabs/UI/" + their identifiers
// ("MiniTask/PianoMemory"). A kind whose popup is not registered here opens nothing (the UI stack
// logs the missing template).
#include <nlohmann/json.hpp>
#include <vector>

#include "game/data/enums.h"

namespace ng {
class Engine;
}

// Call once per engine, before any scene loads.
void RegisterTaskScreens(ng::Engine& engine);
// The kinds that have a popup.
const std::vector<MissionIngameName>& TaskKindsWithPopups();
// The open task popup's puzzle state (the top-most one), or null when none is open.
nlohmann::ordered_json DumpOpenTask();
