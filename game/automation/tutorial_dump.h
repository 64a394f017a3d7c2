#pragma once
// The tutorial part of the game dump: the script's step and hint, what the HUD shows and
// highlights, and where the survivor and the night's objects stand, so a script can drive it.
#include <nlohmann/json.hpp>

// Adds "tutorial" to doc while a tutorial scene runs; leaves doc alone otherwise.
void AppendTutorialDump(nlohmann::ordered_json& doc);
