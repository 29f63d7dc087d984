// TVyBandsBitmap (kind idBandsBitmap): a large raster file (BMP, TIFF or
// BIL) inside the common folder, drawn band by band into its box without
// loading it whole, blended with Transparency.
#pragma once

#include "framework/model/core/VyCacheItem.h"
#include "framework/model/entities/VyRectangle.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TVyStream;

// A banded image kept in memory by the bands cache (file name -> stream).
class TVyBandsCacheStream : public TVyCacheItem {
public:
    explicit TVyBandsCacheStream(std::unique_ptr<TVyStream> stream);
    ~TVyBandsCacheStream() override;
    TVyStream &Stream() { return *stream_; }

private:
    std::unique_ptr<TVyStream> stream_;
};

class TVyBandsBitmap : public TVyRectangle {
public:
    TVyBandsBitmap(int nPoints = 2, bool canGrow = true);
    TVyBandsBitmap(const TVyPoint &corner1, const TVyPoint &corner2, const QString &fileName);
    ~TVyBandsBitmap() override;

    TVyEntityID EntityID() const override { return idBandsBitmap; }
    const TVyVector &DrawPoints() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    QString AsString() override;
    bool CanRotate() override { return false; }

    QString FileName() const;
    void SetFileName(const QString &name);
    const QByteArray &FileNameBytes() const { return FFileName; }
    uint8_t Transparency() const { return FTransparency; }
    void SetTransparency(uint8_t value) { FTransparency = value; }
    // 0 BMP, 1 TIFF (".tif"), 2 BIL (".bil"), by extension in any case.
    int FileKind() const;

    // Why the last draw showed the frame instead of the raster (empty when
    // it drew the raster or nothing).
    const QString &DrawError() const { return drawError_; }

private:
    void DrawFrame(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                   const QRegion *clipRegion, bool cross);
    void DrawRaster(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                    const QRegion *clipRegion, const QString &path);

    QByteArray FFileName;
    uint8_t FTransparency = 0;
    std::unique_ptr<TVyVector> FFrame;
    TVyStream *borrowed_ = nullptr;
    QString drawError_;
};
