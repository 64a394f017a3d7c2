// libFuzzer entry for the script reader; the body is in script_reader.h.
#include "script_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzScriptReader(data, size);
}
