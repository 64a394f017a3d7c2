// libFuzzer entry for the art loader; the body is in art_loader.h.
#include "art_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzArtLoader(data, size);
}
