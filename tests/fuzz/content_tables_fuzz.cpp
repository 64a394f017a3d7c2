// libFuzzer entry for the content tables; the body is in content_tables.h.
#include "content_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzContentTables(data, size);
}
