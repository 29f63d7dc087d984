// Reads a river-zone class file from bytes; one that reads is written again
// and must give the bytes read (without a trailing odd byte).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/model/core/VyErrors.h"
#include "framework/storage/zones/VyZoneClassFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TVyZoneClasses classes;
    try {
        classes = TVyZoneClasses::FromBytes(bytes, QStringLiteral("fuzz"));
    } catch (const EVyError &) {
        return 0;  // too short: refused
    }
    if (classes.ToBytes() != bytes.left(8 + 2 * qsizetype(classes.Rows.size()))) std::abort();
    return 0;
}
