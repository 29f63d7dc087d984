// TVyWmfCanvas: a paint device that records what a QPainter draws on it as
// a placeable Windows metafile (16-bit records), so the map painter draws
// a view into a ".wmf" file the way it draws into a bitmap. Pens, brushes
// (solid, hatched, pattern tiles) and fonts become metafile objects, paths
// polygons and polylines, text ExtTextOut in CP949, images stretched DIBs
// (a transparent image as a mask and an image), clipping a rectangle
// between SaveDC and RestoreDC. What a metafile cannot hold is drawn
// approximately: colours lose their alpha, gradients take their first
// colour, a clip path its bounding rectangle.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QString>

#include <memory>

class TVyWmfPaintEngine;

class TVyWmfCanvas : public QPaintDevice {
public:
    // A picture of Width x Height pixels at 96 dots per inch. Creator and
    // Description go into a comment record at the start of the file.
    TVyWmfCanvas(int width, int height, const QString &creator = {},
                 const QString &description = {});
    ~TVyWmfCanvas() override;

    QPaintEngine *paintEngine() const override;

    // The file's bytes; only complete after the painter on it has ended.
    QByteArray Bytes() const;
    // Writes Bytes() to FileName through a temporary file in its folder
    // (EVyFileError when that fails).
    void SaveToFile(const QString &fileName) const;

    // Logical units per pixel in the file (16-bit coordinates: the finer
    // the smaller the picture).
    int UnitsPerPixel() const { return scale_; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int width_, height_, scale_;
    std::unique_ptr<TVyWmfPaintEngine> engine_;
};
