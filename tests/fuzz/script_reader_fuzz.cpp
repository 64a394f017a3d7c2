// The script reader: any text as an automation script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/automation/script_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
    return 0;
}
