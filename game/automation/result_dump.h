#pragma once
// The end-of-match popups' part of the dump, added to "popups": the victory popup (rewards, the
// multiplier under the arrow, the buttons), the revive offer (its count), the more-time offer and
// the defeat popup (which figure shows, the fear sequence). Field names: docs/automation.md.
#include <nlohmann/json.hpp>

void AppendResultDump(nlohmann::ordered_json& doc);
