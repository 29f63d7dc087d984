// TIFF files through libtiff.
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGraphicLink.h"

namespace {

struct TiffCloser {
    void operator()(TIFF *tif) const { TIFFClose(tif); }
};

[[noreturn]] void ThrowDamaged(const QString &fileName, uint32_t width, uint32_t height)
{
    throw EVyError(
        QStringLiteral("The image \"%1\" is damaged: its data cannot hold %2 x %3 pixels")
            .arg(fileName)
            .arg(width)
            .arg(height)
            .toStdString());
}

// The most bytes that Bytes stored bytes of one strip or tile decode to,
// for the codecs whose best case is known (others: no bound). Packed bits
// repeat a byte at most 128 times for two; deflate stays under 1,032 to 1;
// an LZW code of 12 bits stands for a string of at most 4,096 bytes; the
// fax codes spend at least a byte (modified Huffman) or a bit on a row.
uint64_t MaxDecodedBytes(uint16_t compression, uint64_t bytes, uint64_t rowBytes)
{
    switch (compression) {
    case COMPRESSION_NONE: return bytes;
    case COMPRESSION_PACKBITS: return bytes * 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return bytes * 1100;
    case COMPRESSION_LZW: return bytes * 4096;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW: return bytes * rowBytes;
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return bytes * 8 * rowBytes;
    default: return UINT64_MAX;
    }
}

// Every strip or tile lies inside the file and holds enough bytes for the
// rows it stands for, before any pixel is decoded: a small file that
// declares a large picture is refused instead of decoded into blank rows.
void CheckDataAgainstFile(TIFF *tif, uint64_t fileSize, const QString &fileName, uint32_t width,
                          uint32_t height)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    const int64_t rowBytes =
        tiled ? int64_t(TIFFTileRowSize64(tif)) : int64_t(TIFFScanlineSize64(tif));
    if (count == 0 || rowBytes <= 0) ThrowDamaged(fileName, width, height);
    uint32_t rowsPerStrip = height;
    if (!tiled) TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, height);
    const uint32_t stripsPerPlane = uint32_t((uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t offset = TIFFGetStrileOffset(tif, i);
        const uint64_t bytes = TIFFGetStrileByteCount(tif, i);
        if (offset == 0 || bytes == 0 || offset > fileSize || bytes > fileSize - offset)
            ThrowDamaged(fileName, width, height);
        uint64_t decoded = 0;
        if (tiled) {
            decoded = TIFFTileSize64(tif);
        } else {
            const uint32_t first = (i % stripsPerPlane) * rowsPerStrip;
            decoded = TIFFVStripSize64(tif, std::min(rowsPerStrip, height - first));
        }
        if (decoded > MaxDecodedBytes(compression, bytes, uint64_t(rowBytes)))
            ThrowDamaged(fileName, width, height);
    }
}

}  // namespace

QImage VyReadTiffImage(const QString &fileName)
{
    QFile probe(fileName);
    if (!probe.open(QIODevice::ReadOnly))
        throw EVyFileError(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(fileName, probe.errorString())
                               .toStdString());
    probe.close();

    // Quiet libtiff while probing; a bad file becomes our error below.
    const TIFFErrorHandler oldError = TIFFSetErrorHandler(nullptr);
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(nullptr);
    struct Restore {
        TIFFErrorHandler e, w;
        ~Restore()
        {
            TIFFSetErrorHandler(e);
            TIFFSetWarningHandler(w);
        }
    } restore{oldError, oldWarning};

    std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(QFile::encodeName(fileName).constData(), "r"));
    if (!tif) throw EVyError(SFormatNotSupported);
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0)
        throw EVyError(SFormatNotSupported);
    if (qint64(width) * qint64(height) * 4 > MaxLinkedImageBytes || width > 0x7FFFFFFF / 4)
        throw EVyError("The image is too large to load");

    // A file that cannot hold its pixels is told as damaged; one that can
    // is held to the link's pixel cap.
    CheckDataAgainstFile(tif.get(), uint64_t(QFileInfo(fileName).size()), fileName, width, height);
    if (qint64(width) * qint64(height) > MaxLinkedImagePixels)
        throw EVyError("The image is too large to load");

    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull()) throw EVyError("The image is too large to load");
    // libtiff fills ABGR words top row first; convert them in place. A strip
    // that does not decode ends the read with an error.
    auto *raster = reinterpret_cast<uint32_t *>(image.bits());
    static_assert(sizeof(uint32_t) == sizeof(QRgb));
    if (image.bytesPerLine() != qsizetype(width) * 4 ||
        !TIFFReadRGBAImageOriented(tif.get(), width, height, raster, ORIENTATION_TOPLEFT, 1))
        throw EVyError(SFormatNotSupported);
    const qsizetype n = qsizetype(width) * height;
    for (qsizetype i = 0; i < n; ++i) {
        const uint32_t p = raster[i];
        raster[i] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
    }
    return image;
}
