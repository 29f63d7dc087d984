// TIFF files through libtiff.
#include <QFile>
#include <QImage>

#include <tiffio.h>

#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGraphicLink.h"

namespace {

struct TiffCloser {
    void operator()(TIFF *tif) const { TIFFClose(tif); }
};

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

    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull()) throw EVyError("The image is too large to load");
    // libtiff fills ABGR words top row first; convert them in place.
    auto *raster = reinterpret_cast<uint32_t *>(image.bits());
    static_assert(sizeof(uint32_t) == sizeof(QRgb));
    if (image.bytesPerLine() != qsizetype(width) * 4 ||
        !TIFFReadRGBAImageOriented(tif.get(), width, height, raster, ORIENTATION_TOPLEFT, 0))
        throw EVyError(SFormatNotSupported);
    const qsizetype n = qsizetype(width) * height;
    for (qsizetype i = 0; i < n; ++i) {
        const uint32_t p = raster[i];
        raster[i] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
    }
    return image;
}
