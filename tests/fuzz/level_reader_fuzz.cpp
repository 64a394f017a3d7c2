// libFuzzer entry for the level reader; the body is in level_reader.h.
#include "level_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzLevelReader(data, size);
}
