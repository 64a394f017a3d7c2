#pragma once
// The meta popups' part of the dump: "clock" (the game clock and what it means for the free spin
// and the calendar) and "popups", one object per open meta popup with the state a black-box
// script checks (settings values, calendar day and claimed state, wheel prizes and spin
// availability, shop page and prices, the new-skin offer). Field names: docs/automation.md.
#include <nlohmann/json.hpp>

void AppendPopupDump(nlohmann::ordered_json& doc);
