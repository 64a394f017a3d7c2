#pragma once
// The script reader: any text as an automation script.
// Also replayed by the unit tests over tests/fuzz/regressions/script_reader/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/automation/script_driver.h"

inline int FuzzScriptReader(const uint8_t* data, size_t size) {
    ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
    return 0;
}
