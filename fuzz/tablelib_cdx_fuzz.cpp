// Opens a CDX index from arbitrary bytes over a small table, walks it both
// ways, seeks a few keys, then changes a record's key and back.
#include "fuzz/IndexFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return indexfuzz::Run(data, size, "FUZZ.CDX", "V1");
}
