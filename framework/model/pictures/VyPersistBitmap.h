// TVyPersistBitmap (kind idPersistBitmap): a bitmap kept inside the record
// itself (as a Windows bitmap file), drawn into its box, turned by
// Rotangle, optionally transparent on its corner colour.
#pragma once

#include "framework/model/entities/VyRectangle.h"

#include <QByteArray>
#include <QImage>

class TVyPersistBitmap : public TVyRectangle {
public:
    // Reserved bytes after Rotangle in the record, written as zeros.
    static constexpr int ReservedBytes = 14;

    TVyPersistBitmap(int nPoints = 2, bool canGrow = true);
    // Loads the bitmap file FileName inside the common folder when it is
    // there (a name that leaves the folder loads nothing).
    TVyPersistBitmap(const TVyPoint &corner1, const TVyPoint &corner2, const QString &fileName);

    TVyEntityID EntityID() const override { return idPersistBitmap; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    bool CanRotate() override { return true; }

    const QImage &Picture() const { return bitmap_; }
    // Replaces the bitmap; the record stores it as a Windows bitmap file.
    void SetPicture(const QImage &image);
    // The bitmap file bytes the record holds (kept as read).
    const QByteArray &BitmapBytes() const { return bytes_; }
    bool Transparent() const { return FTransparent != 0; }
    void SetTransparent(bool on) { FTransparent = on ? 1 : 0; }

private:
    void DecodeBytes();

    QImage bitmap_;
    QByteArray bytes_;
    uint8_t FTransparent = 0;
};
