// Reads a shapefile whose ".SHX" and ".SHP" come from the input: uint16
// length of the ".SHX" bytes, those bytes, then the ".SHP" bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/ShapefileFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    uint16_t n;
    std::memcpy(&n, data, 2);
    if (n > size - 2) return 0;
    const char *p = reinterpret_cast<const char *>(data) + 2;
    shapefuzz::ReadShapefile(QByteArray(p + n, qsizetype(size - 2 - n)), QByteArray(p, n));
    return 0;
}
