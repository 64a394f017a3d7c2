// libFuzzer entry for the save decoder; the body is in save_decoder.h.
#include "save_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSaveDecoder(data, size);
}
