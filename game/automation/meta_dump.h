#pragma once
// The meta shell's part of the dump: the loading curtain, the home screen's night cards and the
// balances as the currency labels show them.
#include <nlohmann/json.hpp>

namespace ng {
class Engine;
}

// Adds "loading", "balances" and, while the home menu is open, "home" to doc.
void AppendMetaDump(ng::Engine& engine, nlohmann::ordered_json& doc);
