#include "framework/model/pictures/VyCheckedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The format the bytes' signature names, empty when none we decode.
QByteArray Signature(const QByteArray &b)
{
    if (b.startsWith("\xFF\xD8\xFF")) return "jpeg";
    if (b.startsWith("\x89PNG\r\n\x1A\n")) return "png";
    if (b.startsWith("BM")) return "bmp";
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return "gif";
    return {};
}

QImage Fail(QString *Why, const QString &Text)
{
    if (Why) *Why = Text;
    return {};
}

}  // namespace

QImage DecodeCheckedPicture(const QByteArray &Bytes, TPictureFormat Format, QString *Why)
{
    if (Bytes.isEmpty()) return Fail(Why, QStringLiteral("그림 자료가 비어 있습니다."));
    if (Bytes.size() > kMaxPictureBytes)
        return Fail(Why, QStringLiteral("그림 자료가 너무 큽니다."));
    const QByteArray format = Signature(Bytes);
    if (format.isEmpty() || (Format == TPictureFormat::Jpeg && format != "jpeg"))
        return Fail(Why, Format == TPictureFormat::Jpeg
                             ? QStringLiteral("JPEG 그림이 아닙니다.")
                             : QStringLiteral("알 수 없는 그림 형식입니다."));
    // A JPEG ends with its end-of-image marker; a cut one would decode as
    // a part picture over grey.
    if (format == "jpeg" && !Bytes.right(64).contains(QByteArray("\xFF\xD9", 2)))
        return Fail(Why, QStringLiteral("그림 자료가 잘려 있습니다."));
    QByteArray copy = Bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return Fail(Why, QStringLiteral("그림의 머리 부분이 손상되었습니다."));
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return Fail(Why, QStringLiteral("그림이 너무 큽니다."));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return Fail(Why, QStringLiteral("그림을 읽을 수 없습니다: %1").arg(reader.errorString()));
    return image;
}

QImage ReadCheckedPicture(const QString &File, TPictureFormat Format, QString *Why)
{
    const QFileInfo info(File);
    if (!info.isFile()) return Fail(Why, QStringLiteral("그림 파일이 없습니다."));
    if (info.size() > kMaxPictureBytes)
        return Fail(Why, QStringLiteral("그림 자료가 너무 큽니다."));
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return Fail(Why, QStringLiteral("그림 파일을 열 수 없습니다."));
    return DecodeCheckedPicture(f.read(kMaxPictureBytes + 1), Format, Why);
}
