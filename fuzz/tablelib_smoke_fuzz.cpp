#include <cstddef>
#include <cstdint>

// Placeholder until the table reader's own target exists: exercises the
// fuzz build and run machinery.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    volatile size_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum += data[i];
    return 0;
}
