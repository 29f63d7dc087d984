// Reads a paper layout file (".LAY") from bytes; a sheet that reads is
// written again, read again and must then write the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/storage/layout/VyLayoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TVyLayoutSheet sheet;
    try {
        TVyMemoryStream in(data, int64_t(size));
        if (!ReadLayoutSheet(in, sheet)) return 0;
    } catch (const EVyError &) {
        return 0;  // damaged: refused
    }
    TVyMemoryStream first;
    WriteLayoutSheet(first, sheet);
    TVyLayoutSheet again;
    first.SetPosition(0);
    if (!ReadLayoutSheet(first, again)) std::abort();
    TVyMemoryStream second;
    WriteLayoutSheet(second, again);
    if (first.ToByteArray() != second.ToByteArray()) std::abort();
    return 0;
}
