#pragma once
// The level part of the game dump: what the level builder placed and the state of every level
// object, with the game's own field names and enumerations by name.
#include <nlohmann/json.hpp>

// Adds currentTimeCountdown, listPosGrid (its length), startPoint, listMissionIngame, lstKey,
// listMachineIngame, doors, vents, cabinets, listCharacter and listMonster to doc when a level is
// running; leaves doc alone otherwise.
void AppendMatchDump(nlohmann::ordered_json& doc);
