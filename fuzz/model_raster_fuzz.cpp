// Draws bytes as a banded raster. The first byte chooses the reader: 0 BMP,
// 1 TIFF, 2 BIL (the bytes up to the first 0 byte are the ".hdr" text,
// the rest the raster). Each is drawn whole and in part into a small
// canvas; a blend into a target bitmap runs too.
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/raster/VyBILReader.h"
#include "framework/model/raster/VyBitmapEx.h"
#include "framework/model/raster/VyTiffEx.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Draw(TVyBandedReader &reader, int kind, TVyStream *stream, QPainter &dc, bool part)
{
    const int sx = part ? 3 : 0, sw = part ? 5 : 1 << 20;
    if (kind == 0)
        static_cast<TVyBitmapEx &>(reader).DrawFileInBands(QString(), stream, dc, 0, 0, 32, 24, 24,
                                                           sx, sx, sw, sw, 64);
    else if (kind == 1)
        static_cast<TVyTiffEx &>(reader).DrawFileInBands(QString(), stream, dc, 0, 0, 32, 24, 24,
                                                         sx, sx, sw, sw);
    else
        static_cast<TVyBILReader &>(reader).DrawFileInBands(stream, dc, 0, 0, 32, 24, 24, sx, sx,
                                                            sw, sw, 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const int kind = data[0] % 3;
    ++data;
    --size;
    static QTemporaryDir dir;
    const QString bil = dir.filePath("f.bil");
    QByteArray raster(reinterpret_cast<const char *>(data), qsizetype(size));
    if (kind == 2) {
        const qsizetype zero = raster.indexOf('\0');
        QFile h(dir.filePath("f.hdr"));
        if (!h.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        h.write(zero < 0 ? raster : raster.left(zero));
        h.close();
        raster = zero < 0 ? QByteArray() : raster.mid(zero + 1);
    }
    QImage canvas(32, 24, QImage::Format_RGB32);
    QImage target(32, 24, QImage::Format_RGB32);
    for (int round = 0; round < 3; ++round) {
        try {
            TVyMemoryStream stream(raster);
            QPainter dc(&canvas);
            std::unique_ptr<TVyBandedReader> reader;
            if (kind == 0)
                reader = std::make_unique<TVyBitmapEx>();
            else if (kind == 1)
                reader = std::make_unique<TVyTiffEx>();
            else
                reader = std::make_unique<TVyBILReader>(bil);
            if (round == 2) {
                reader->SetAlpha(100);
                reader->TargetBitmap = &target;
            }
            Draw(*reader, kind, &stream, dc, round == 1);
        } catch (const EVyError &) {}
    }
    return 0;
}
