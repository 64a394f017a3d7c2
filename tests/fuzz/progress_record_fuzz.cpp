// libFuzzer entry for the progress record; the body is in progress_record.h.
#include "progress_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzProgressRecord(data, size);
}
