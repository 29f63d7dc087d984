/*
 * Loads an image file into a TVyGraphicLink bitmap, and writes bitmaps as JPEG or BMP.
 * LoadFromFile clears the bitmap, checks that the file exists, then picks a reader by the
 * lower-case extension. Raster formats go through ReadChecked, which decodes under LinkLimits and
 * turns each refusal into an exception. Metafiles go through the replaceable gMetafileReader.
 * Saving goes through SaveImage, which writes via QSaveFile so that the target is replaced only
 * after the write and the commit both succeed.
 */
#include "framework/model/drawing/VyGraphicLink.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/metafile/VyMetafile.h"
#include "framework/model/pictures/VyCheckedPicture.h"
#include "framework/model/system/VySaveFile.h"

namespace {

[[noreturn]] void ThrowNotSupported()
{
    throw EVyError(SFormatNotSupported);
}

[[noreturn]] void ThrowCannotOpen(const QString &fileName, const QString &reason)
{
    throw EVyFileError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason).toStdString());
}

// The limits of a linked picture: the pixel cap, and room for its bytes
// (an uncompressed 32-bit bitmap of that many pixels and its header).
const TPictureLimits &LinkLimits()
{
    // The byte cap is four bytes for each allowed pixel plus 1 MiB: 2^25 pixels give 128 MiB + 1
    // MiB. The limits are built once, on first use.
    static const TPictureLimits limits{MaxLinkedImagePixels * 4 + (qint64(1) << 20),
                                       kMaxPictureSide, MaxLinkedImagePixels};
    return limits;
}

// Reads the file as a picture of the format through the checked decoder.
// The file is opened there and closed before returning, so the program
// may overwrite it afterwards.
QImage ReadChecked(const QString &fileName, TPictureFormat format)
{
    TPictureRefusal refusal;
    QImage image = ReadCheckedPicture(fileName, format, LinkLimits(), &refusal);
    // Every case except None throws, so an image comes back only when the decoder accepted the
    // file. TooManyBytes and TooLarge share one message.
    switch (refusal.Fault) {
    case TPictureFault::None: return image;
    case TPictureFault::Missing: ThrowCannotOpen(fileName, QStringLiteral("Cannot read the file"));
    case TPictureFault::TooManyBytes:
    case TPictureFault::TooLarge: throw EVyError("The image is too large to load");
    case TPictureFault::DataShort:
        throw EVyError(
            QStringLiteral("The image \"%1\" is damaged: its data cannot hold %2 x %3 pixels")
                .arg(fileName)
                .arg(refusal.Declared.width())
                .arg(refusal.Declared.height())
                .toStdString());
    default: ThrowNotSupported();
    }
}

QImage ReadIcon(const QString &fileName)
{
    const QImage icon = ReadChecked(fileName, TPictureFormat::Ico);
    // Transparent icon pixels come out olive: the icon is painted over an opaque RGB32 bitmap
    // filled with clOlive, which has no alpha channel.
    QImage bitmap(icon.size(), QImage::Format_RGB32);
    bitmap.fill(VyToQColor(clOlive));
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, icon);
    return bitmap;
}

// The format registry: extensions (lower case, no dot) that other readers
// serve.
QImage ReadRegistered(const QString &fileName, const QString &ext)
{
    // Reached only for extensions that LoadFromFile does not handle itself. JPEG is converted to
    // RGB32 here as on the ".jpg" path, so every JPEG spelling gives the same pixel format.
    if (ext == QLatin1String("jpeg") || ext == QLatin1String("jpe"))
        return ReadChecked(fileName, TPictureFormat::Jpeg).convertToFormat(QImage::Format_RGB32);
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return VyReadTiffImage(fileName);
    if (ext == QLatin1String("png")) return ReadChecked(fileName, TPictureFormat::Png);
    if (ext == QLatin1String("gif")) return ReadChecked(fileName, TPictureFormat::Gif);
    // Any other extension, including an empty one, raises SFormatNotSupported.
    ThrowNotSupported();
}

void SaveImage(const QImage &image, const QString &fileName, const char *format, int quality)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EVyFileError(QStringLiteral("Cannot create file \"%1\". %2")
                               .arg(fileName, file.errorString())
                               .toStdString());
    QImageWriter writer(&file, format);
    // A negative quality keeps the writer's own default; the BMP path passes -1.
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image) || !CommitSaveFile(file))
        throw EVyFileError(QStringLiteral("Cannot write file \"%1\". %2")
                               .arg(fileName, writer.errorString())
                               .toStdString());
}

}  // namespace

namespace {
QImage PlayMetafile(const QString &fileName)
{
    return VyDrawMetafileIntoImage(fileName);
}
// The default reader. SetMetafileReader may replace it, and a null reader makes ".wmf" and ".emf"
// unsupported.
TVyMetafileReader gMetafileReader = &PlayMetafile;
}  // namespace

void SetMetafileReader(TVyMetafileReader reader)
{
    gMetafileReader = reader;
}

TVyMetafileReader MetafileReader()
{
    return gMetafileReader;
}

void TVyGraphicLink::LoadFromFile(const QString &fileName)
{
    // Cleared first so that every exception below leaves the bitmap empty.
    bitmap_ = QImage();
    const QString ext = QFileInfo(fileName).suffix().toLower();
    // Checked before the extension is looked at, so a missing file reports "No such file or
    // directory" rather than a format error.
    if (!QFileInfo::exists(fileName))
        ThrowCannotOpen(fileName, QStringLiteral("No such file or directory"));
    if (ext == QLatin1String("jpg")) {
        bitmap_ = ReadChecked(fileName, TPictureFormat::Jpeg).convertToFormat(QImage::Format_RGB32);
    } else if (ext == QLatin1String("bmp")) {
        bitmap_ = ReadChecked(fileName, TPictureFormat::Bmp);
    } else if (ext == QLatin1String("wmf") || ext == QLatin1String("emf")) {
        const TVyMetafileReader reader = MetafileReader();
        if (!reader) ThrowNotSupported();
        bitmap_ = reader(fileName);
        // A reader that returns a null image is treated as an unreadable format.
        if (bitmap_.isNull()) ThrowNotSupported();
    } else if (ext == QLatin1String("ico")) {
        bitmap_ = ReadIcon(fileName);
    } else {
        bitmap_ = ReadRegistered(fileName, ext);
    }
}

void TVyGraphicLink::SaveBitmapAsJPEG(const QImage &bitmap, const QString &fileName)
{
    // Converted to RGB888 first, so the JPEG holds 24-bit pixels and any alpha is dropped.
    SaveImage(bitmap.convertToFormat(QImage::Format_RGB888), fileName, "jpeg", 50);
}

void TVyGraphicLink::SaveBitmapAsBMP(const QImage &bitmap, const QString &fileName)
{
    SaveImage(bitmap, fileName, "bmp", -1);
}
