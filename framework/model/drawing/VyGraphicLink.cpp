#include "framework/model/drawing/VyGraphicLink.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <mutex>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/metafile/VyMetafile.h"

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

bool TooLarge(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() * 4 > MaxLinkedImageBytes;
}

// Decodes with a Qt reader of the given format. The file is opened here and
// closed before returning, so the program may overwrite it afterwards.
QImage ReadWithQt(const QString &fileName, const char *format)
{
    static std::once_flag limitOnce;
    std::call_once(limitOnce,
                   [] { QImageReader::setAllocationLimit(int(MaxLinkedImageBytes >> 20)); });
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(fileName, file.errorString());
    QImageReader reader(&file, format);
    reader.setAutoTransform(false);
    if (TooLarge(reader.size())) throw EVyError("The image is too large to load");
    QImage image = reader.read();
    if (image.isNull()) ThrowNotSupported();
    return image;
}

QImage ReadIcon(const QString &fileName)
{
    const QImage icon = ReadWithQt(fileName, "ico");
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
    if (ext == QLatin1String("jpeg") || ext == QLatin1String("jpe"))
        return ReadWithQt(fileName, "jpeg").convertToFormat(QImage::Format_RGB32);
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return VyReadTiffImage(fileName);
    if (ext == QLatin1String("png")) return ReadWithQt(fileName, "png");
    if (ext == QLatin1String("gif")) return ReadWithQt(fileName, "gif");
    ThrowNotSupported();
}

void SaveImage(const QImage &image, const QString &fileName, const char *format, int quality)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EVyFileError(QStringLiteral("Cannot create file \"%1\". %2")
                               .arg(fileName, file.errorString())
                               .toStdString());
    QImageWriter writer(&file, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image) || !file.commit())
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
    bitmap_ = QImage();
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (!QFileInfo::exists(fileName))
        ThrowCannotOpen(fileName, QStringLiteral("No such file or directory"));
    if (ext == QLatin1String("jpg")) {
        bitmap_ = ReadWithQt(fileName, "jpeg").convertToFormat(QImage::Format_RGB32);
    } else if (ext == QLatin1String("bmp")) {
        bitmap_ = ReadWithQt(fileName, "bmp");
    } else if (ext == QLatin1String("wmf") || ext == QLatin1String("emf")) {
        const TVyMetafileReader reader = MetafileReader();
        if (!reader) ThrowNotSupported();
        bitmap_ = reader(fileName);
        if (bitmap_.isNull()) ThrowNotSupported();
    } else if (ext == QLatin1String("ico")) {
        bitmap_ = ReadIcon(fileName);
    } else {
        bitmap_ = ReadRegistered(fileName, ext);
    }
}

void TVyGraphicLink::SaveBitmapAsJPEG(const QImage &bitmap, const QString &fileName)
{
    SaveImage(bitmap.convertToFormat(QImage::Format_RGB888), fileName, "jpeg", 50);
}

void TVyGraphicLink::SaveBitmapAsBMP(const QImage &bitmap, const QString &fileName)
{
    SaveImage(bitmap, fileName, "bmp", -1);
}
