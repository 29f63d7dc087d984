/*
 * Keeps a bitmap inside the entity record as the bytes of a BMP file: bytes_ is the stored form
 * and bitmap_ is the decoded image that Draw uses. The file constructor, SetPicture and
 * LoadFromStream each fill both members, so they describe the same picture.
 */
#include "framework/model/pictures/VyPersistBitmap.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/pictures/VyPictureDraw.h"
#include "framework/model/pictures/VyPictureRecord.h"
#include "framework/model/raster/VyBitmapEx.h"

#include <QBuffer>
#include <QFile>

TVyPersistBitmap::TVyPersistBitmap(int nPoints, bool canGrow) : TVyRectangle(nPoints, canGrow) {}

TVyPersistBitmap::TVyPersistBitmap(const TVyPoint &c1, const TVyPoint &c2, const QString &fileName)
    : TVyRectangle(c1, c2)
{
    // Bytes are kept only when the name resolves inside the common folder, the file opens and it
    // is no larger than MaxLinkedImageBytes. Bytes that fail to decode are dropped.
    if (!fileName.isEmpty()) {
        const std::optional<QString> path = PictureFilePath(fileName);
        QFile f(path.value_or(QString()));
        if (path && f.open(QIODevice::ReadOnly) && f.size() <= MaxLinkedImageBytes) {
            bytes_ = f.readAll();
            DecodeBytes();
            if (bitmap_.isNull()) bytes_.clear();
        }
    }
    Points().CanGrow = false;
}

void TVyPersistBitmap::SetPicture(const QImage &image)
{
    bitmap_ = image;
    bytes_.clear();
    // A null image leaves both members empty; any other image is encoded as BMP into the stored
    // bytes.
    if (image.isNull()) return;
    QBuffer buffer(&bytes_);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
}

void TVyPersistBitmap::DecodeBytes()
{
    bitmap_ = QImage();
    if (bytes_.isEmpty()) return;
    // The size in the header is checked before any pixel memory is taken.
    TVyMemoryStream view(bytes_.constData(), bytes_.size());
    int w = 0, h = 0;
    bool rle = false;
    if (!GetBMPImageSize(QString(), &view, w, h, rle)) return;
    // The product is taken in 64 bits so it cannot overflow. For example, a 20000 by 20000 header
    // needs 1.6e9 bytes and is refused before loadFromData allocates anything.
    if (int64_t(w) * h * 4 > MaxLinkedImageBytes) return;
    bitmap_.loadFromData(bytes_, "BMP");
}

void TVyPersistBitmap::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                            TVyDrawMode mode, const QRegion *clipRegion)
{
    if (!RectsOverlap2D(Extent(), clip)) return;
    // Outside normal mode, or when nothing decoded, only the outline is drawn, with no cross.
    if (mode != dmNormal || bitmap_.isNull()) {
        DrawPictureFrame(DrawPoints(), *this, *PenTool(), grapher, canvas, clip, mode, clipRegion,
                         false);
        return;
    }
    TVyPictureDrawStyle style;
    style.Rotangle = Rotangle();
    style.Outline = &DrawPoints();
    style.TransparentCorner = FTransparent != 0;
    DrawPictureBitmap(bitmap_, *this, style, grapher, canvas, clip, clipRegion);
}

void TVyPersistBitmap::SaveToStream(TVyStream &s)
{
    // Record order is head, Rotangle, 14 zero bytes, transparency byte, int32 count, then the BMP
    // bytes; LoadFromStream reads them back in this same order.
    WritePictureHead(*this, s);
    s.WriteDouble(Rotangle());
    const char zeros[ReservedBytes] = {};
    s.WriteBuffer(zeros, ReservedBytes);
    s.WriteByte(FTransparent);
    s.WriteInt32(int32_t(bytes_.size()));
    s.WriteBuffer(bytes_.constData(), bytes_.size());
    SetStoredSize(StorageSize());
}

void TVyPersistBitmap::LoadFromStream(TVyStream &s)
{
    ReadPictureHead(*this, s);
    const double angle = s.ReadDouble();
    char reserved[ReservedBytes];
    s.ReadBuffer(reserved, ReservedBytes);
    FTransparent = s.ReadByte();
    const int32_t n = s.ReadInt32();
    bytes_ = s.ReadBytes(n);
    DecodeBytes();
    Points().CanGrow = false;
    // The angle is set before UpdateExtension so the extent fits the turned box.
    SetRotangle(angle);
    UpdateExtension();
    SetStoredSize(StorageSize());
}

int TVyPersistBitmap::StorageSize()
{
    return TVyRectangle::StorageSize() + int(bytes_.size());
}
