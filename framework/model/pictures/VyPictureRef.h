// TVyPictureRef (kind idPictureRef): a picture file named in the record,
// found inside the common folder (or taken from the picture cache), drawn
// into its box, turned by Rotangle, blended with Transparency.
#pragma once

#include "framework/model/entities/VyRectangle.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TVyGraphicLink;

class TVyPictureRef : public TVyRectangle {
public:
    TVyPictureRef(int nPoints = 2, bool canGrow = true);
    TVyPictureRef(const TVyPoint &corner1, const TVyPoint &corner2, const QString &fileName);
    ~TVyPictureRef() override;

    TVyEntityID EntityID() const override { return idPictureRef; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    QString AsString() override;
    bool CanRotate() override { return true; }

    QString FileName() const;
    void SetFileName(const QString &name);
    // The stored CP949 bytes of the file name.
    const QByteArray &FileNameBytes() const { return FFileName; }
    uint8_t Transparency() const { return FTransparency; }
    void SetTransparency(uint8_t value) { FTransparency = value; }

    // The cached link of FileName when the picture cache is used and lists
    // it, else the own link.
    TVyGraphicLink &PictureLink();
    // Loads the own link from the file inside the common folder (a cached
    // link is used as it is); true when the bitmap is not empty. A file
    // name that leaves the common folder loads nothing (PathRefused).
    bool LoadPicture();
    bool PathRefused() const { return pathRefused_; }
    // The message of the last failed load ("This file format is not
    // supported" for a format without a reader).
    const QString &LoadError() const { return loadError_; }

private:
    QByteArray FFileName;
    std::unique_ptr<TVyGraphicLink> FLink;
    uint8_t FTransparency = 0;
    bool pathRefused_ = false;
    QString loadError_;
};
