// libFuzzer entry for the remote records; the body is in remote_records.h.
#include "remote_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzRemoteRecords(data, size);
}
