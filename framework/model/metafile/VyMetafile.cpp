/*
 * Loads metafile bytes and, at construction, decides whether they are an enhanced or a plain
 * metafile by trying the enhanced header reader first and the plain one second, keeping the frame
 * the successful reader fills. Size turns that frame into a 96-dpi pixel size. Play builds a
 * device-to-target transform and passes the bytes, the frame and a canvas to the matching record
 * player. The image helpers combine both: they size a white bitmap from Size, shrink it to the
 * side limit and play the picture across all of it.
 */
#include "framework/model/metafile/VyMetafile.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/metafile/VyMetafileBytes.h"
#include "framework/model/metafile/VyMetafileCanvas.h"

namespace {
const uint8_t *Bytes(const QByteArray &b)
{
    return reinterpret_cast<const uint8_t *>(b.constData());
}
}  // namespace

TVyMetafile::TVyMetafile(QByteArray data) : data_(std::move(data))
{
    // Order matters: only when the enhanced header fails to read is the plain header tried, and
    // failing both throws.
    if (ReadEmfFrame(Bytes(data_), data_.size(), frame_))
        enhanced_ = true;
    else if (!ReadWmfFrame(Bytes(data_), data_.size(), frame_))
        throw EVyError(SFormatNotSupported);
}

TVyMetafile TVyMetafile::FromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EVyFileError(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(fileName, file.errorString())
                               .toStdString());
    // Files above 2^30 bytes (1 GiB) are refused before readAll reads them into memory.
    if (file.size() > (qint64(1) << 30)) throw EVyError("The metafile is too large to load");
    return TVyMetafile(file.readAll());
}

QSize TVyMetafile::Size() const
{
    double w = frame_.DeviceBounds.width(), h = frame_.DeviceBounds.height();
    if (enhanced_) {
        // Enhanced bounds are in pixels of the recording device: pixels over pixels-per-mm give
        // millimetres, and times 96/25.4 give 96-dpi pixels; e.g. 1000 px at 4 px/mm is 250 mm,
        // which rounds to 945.
        w = w / frame_.PxPerMmX * 96 / 25.4;
        h = h / frame_.PxPerMmY * 96 / 25.4;
    }
    auto side = [](double v) {
        // NaN or infinity, e.g. from a zero pixels-per-mm, becomes 1; anything else is rounded and
        // held between 1 and 1e9.
        return std::isfinite(v) ? int(std::clamp(std::round(v), 1.0, 1e9)) : 1;
    };
    return QSize(side(w), side(h));
}

void TVyMetafile::Play(QPainter &painter, const QRectF &target) const
{
    const QRectF d = frame_.DeviceBounds;
    const double sx = target.width() / d.width(), sy = target.height() / d.height();
    // A device box of zero width or height makes the scale infinite or NaN, so the picture is
    // treated as corrupted.
    if (!std::isfinite(sx) || !std::isfinite(sy)) throw EVyError(SMetafileCorrupted);
    // Qt composes left to right: the device box's top-left moves to the origin, is scaled to the
    // target's size, then moved to the target's corner.
    const QTransform deviceToTarget = QTransform::fromTranslate(-d.left(), -d.top()) *
                                      QTransform::fromScale(sx, sy) *
                                      QTransform::fromTranslate(target.left(), target.top());
    TVyMetafileCanvas canvas(painter, deviceToTarget, d, frame_.PxPerMmX, frame_.PxPerMmY);
    if (enhanced_)
        PlayEmfRecords(Bytes(data_), data_.size(), frame_, canvas);
    else
        PlayWmfRecords(Bytes(data_), data_.size(), frame_, canvas);
}

namespace {
QImage DrawIntoImage(const TVyMetafile &picture)
{
    QSize size = picture.Size();
    // KeepAspectRatio keeps the proportions; e.g. 16384 x 4096 becomes 8192 x 2048.
    if (size.width() > MaxMetafileImageSide || size.height() > MaxMetafileImageSide)
        size = size.scaled(MaxMetafileImageSide, MaxMetafileImageSide, Qt::KeepAspectRatio);
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter is scoped so it has finished with the image before the image is returned.
        QPainter painter(&image);
        picture.Play(painter, QRectF(0, 0, image.width(), image.height()));
    }
    return image;
}
}  // namespace

QImage VyDrawMetafileIntoImage(const QByteArray &data)
{
    return DrawIntoImage(TVyMetafile(data));
}

QImage VyDrawMetafileIntoImage(const QString &fileName)
{
    return DrawIntoImage(TVyMetafile::FromFile(fileName));
}
