/*
 * Decodes one stored 32-byte field descriptor and keeps the raw bytes; for C fields, byte 17 is
 * the high byte of the width, so 1 and 44 give 300.
 */
#include "tablelib/dbf/TqdFieldDesc.h"

#include <cstring>

TqdFieldDesc TqdFieldDesc::Parse(const uint8_t *bytes)
{
    TqdFieldDesc d;
    std::memcpy(d.raw.data(), bytes, 32);
    size_t n = 0;
    while (n < 11 && bytes[n] != 0) ++n;
    d.name.assign(reinterpret_cast<const char *>(bytes), n);
    d.type = static_cast<char>(bytes[11]);
    d.length = bytes[16];
    if (d.type == 'C') {
        d.width = bytes[17] * 256 + bytes[16];
        d.decimals = 0;
    } else {
        d.width = bytes[16];
        d.decimals = bytes[17];
    }
    return d;
}
