// Reads a fixed three-record polygon shapefile through an ".SHX" that
// comes from the input.
#include <cstddef>
#include <cstdint>

#include "framework/storage/shapefile/VyShapeFormat.h"
#include "fuzz/ShapefileFuzzDriver.h"

namespace {

// Header plus three squares, each one part of five points.
QByteArray FixedShp()
{
    // The 100-byte header starts zeroed, and only the offsets 0, 28 and 32 are set.
    QByteArray b(100, '\0');
    auto *h = reinterpret_cast<uint8_t *>(b.data());
    PutBE32(h, 9994);
    PutLE32(h + 28, 1000);
    PutLE32(h + 32, stPolygon);
    for (int r = 0; r < 3; ++r) {
        // Each record is an 8-byte header, 44 bytes of type, box and counts, a 4-byte part start,
        // and five points of 16 bytes each.
        QByteArray rec(8 + 44 + 4 + 80, '\0');
        auto *p = reinterpret_cast<uint8_t *>(rec.data());
        PutBE32(p, r + 1);
        // The content length is counted in 16-bit words: (44 + 4 + 80) / 2 = 64.
        PutBE32(p + 4, (44 + 4 + 80) / 2);
        PutLE32(p + 8, stPolygon);
        PutLEDouble(p + 12, r);
        PutLEDouble(p + 20, r);
        PutLEDouble(p + 28, r + 1);
        PutLEDouble(p + 36, r + 1);
        PutLE32(p + 44, 1);
        PutLE32(p + 48, 5);
        // The ring runs (r,r), (r,r+1), (r+1,r+1), (r+1,r) and back to (r,r), so it closes on its
        // start.
        const double xy[10] = {double(r), double(r), double(r), r + 1.0,   r + 1.0,
                               r + 1.0,   r + 1.0,   double(r), double(r), double(r)};
        for (int i = 0; i < 10; ++i) PutLEDouble(p + 56 + 8 * i, xy[i]);
        b += rec;
    }
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The file is built once per process; only the index bytes change between runs.
    static const QByteArray shp = FixedShp();
    shapefuzz::ReadShapefile(shp,
                             QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
