/*
 * Fills device-space polygons given as a flat point list plus one count per part. Each fill first
 * builds a QPainterPath from the parts. Bitmap and gradient fills clip the canvas to that path
 * with PolygonClip and paint the parts' bounding box, so only pixels inside the polygons change.
 * Pattern fills tint a hatch into an ARGB tile and fill the path directly. Painter state is saved
 * and restored around each fill.
 */
#include "framework/model/drawing/VyPolygonFills.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGradient.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyHatches.h"

// Parts whose counts run past the points are cut to what is there.
QPainterPath DevicePolygonPath(TVyDevicePoints points, TVyPartCounts parts)
{
    QPainterPath path;
    // With several parts, even-odd filling turns an inner ring into a hole; a single part fills
    // with the winding rule.
    path.setFillRule(parts.size() > 1 ? Qt::OddEvenFill : Qt::WindingFill);
    size_t start = 0;
    for (int32_t count : parts) {
        // Zero or negative counts are skipped without using up points. For example, parts {4, 0,
        // 3} over 6 points give points 0..3, then points 4..5 only.
        if (count <= 0) continue;
        const size_t end = std::min(points.size(), start + size_t(count));
        QPolygon polygon;
        polygon.reserve(int(end - start));
        for (size_t i = start; i < end; ++i) polygon.append(QPoint(points[i].X, points[i].Y));
        // A one-point part adds nothing to the path, but its point is still used up.
        if (polygon.size() > 1) path.addPolygon(polygon), path.closeSubpath();
        start = end;
    }
    return path;
}

namespace {

// Clips the canvas to the polygons (inside its own clip) for the lifetime.
class PolygonClip {
public:
    PolygonClip(QPainter &canvas, const QPainterPath &path) : canvas_(canvas)
    {
        canvas_.save();
        // Intersecting with an existing clip keeps the fill inside it. The restore in the
        // destructor puts back the clip, pen and brush origin.
        canvas_.setClipPath(path, canvas_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        canvas_.setPen(Qt::NoPen);
    }
    ~PolygonClip() { canvas_.restore(); }

private:
    QPainter &canvas_;
};

QRect ToQRect(const TRect &r)
{
    // TRect right and bottom are exclusive, as DevicePointsBox produces them.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The pattern with its ink in Fore and its background in Back (transparent
// when Back is clNone), each pattern pixel enlarged to scale x scale.
QImage ColouredPattern(const QImage &bitmap, TColor fore, TColor back, int scaleX, int scaleY)
{
    const QRgb ink = VyToQColor(fore).rgba();
    const QRgb paper = back == clNone ? qRgba(0, 0, 0, 0) : VyToQColor(back).rgba();
    QImage tile(bitmap.width() * scaleX, bitmap.height() * scaleY,
                QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, IsPatternInk(bitmap, x / scaleX, y / scaleY) ? ink : paper);
    return tile;
}

bool ValidInput(TVyDevicePoints points, TVyPartCounts parts)
{
    return !parts.empty() && !points.empty();
}

}  // namespace

TRect DevicePointsBox(TVyDevicePoints points)
{
    if (points.empty()) return {0, 0, 0, 0};
    // Starting from the extreme values lets the first point set every side.
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TPoint &p : points) {
        box.Left = std::min(box.Left, p.X);
        box.Top = std::min(box.Top, p.Y);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::max(box.Bottom, p.Y);
    }
    // Right and bottom become exclusive: points (2, 3) and (5, 7) give Left 2, Top 3, Right 6,
    // Bottom 8. The guard prevents overflow at INT32_MAX.
    if (box.Right < INT32_MAX) ++box.Right;
    if (box.Bottom < INT32_MAX) ++box.Bottom;
    return box;
}

void FillGradientRect(QPainter &canvas, const TVyGradient &gradient, const TRect &rect)
{
    canvas.save();
    canvas.setPen(Qt::NoPen);
    for (const TVyGradientBand &band : gradient.Bands(rect))
        canvas.fillRect(ToQRect(band.Rect), VyToQColor(band.Color));
    canvas.restore();
}

void PatternFillPolygon(QPainter &canvas, TVyGrapher *grapher, TVyDevicePoints points,
                        TVyPartCounts parts, const QImage &bitmap, TColor foreColor,
                        TColor backColor)
{
    if (!ValidInput(points, parts) || bitmap.isNull()) return;
    // Bitmaps that are not monochrome are tiled at their own size through FillPolygonWithBitmap.
    if (!IsMonoPattern(bitmap)) {
        FillPolygonWithBitmap(canvas, grapher, points, parts, bitmap, foreColor, backColor, 1.0,
                              false);
        return;
    }
    const QPainterPath path = DevicePolygonPath(points, parts);
    const QImage tile = ColouredPattern(bitmap, foreColor, backColor, 1, 1);
    canvas.save();
    canvas.setPen(Qt::NoPen);
    // With a transparent background the tile is anchored at the corner of the polygon's box; with
    // an opaque one it is anchored at the device origin.
    if (backColor == clNone) {
        const TRect box = DevicePointsBox(points);
        canvas.setBrushOrigin(box.Left, box.Top);
    } else {
        canvas.setBrushOrigin(0, 0);
    }
    canvas.fillPath(path, QBrush(tile));
    canvas.restore();
}

void FillPolygonWithBitmap(QPainter &canvas, TVyGrapher *grapher, TVyDevicePoints points,
                           TVyPartCounts parts, const QImage &bitmap, TColor foreColor,
                           TColor backColor, double factor, bool asCells)
{
    // Rejects zero, negative, NaN and infinite factors; !(factor > 0) is also true for NaN.
    if (!ValidInput(points, parts) || bitmap.isNull() || !(factor > 0) || !std::isfinite(factor))
        return;
    const TRect box = DevicePointsBox(points);
    const QPainterPath path = DevicePolygonPath(points, parts);
    PolygonClip clip(canvas, path);
    const bool mono = IsMonoPattern(bitmap);
    if (asCells && mono) {
        // The cell size rounds factor + 0.5 to the nearest whole number: factor 1.3 gives 2, so
        // each pattern pixel becomes a 2 x 2 cell and the tile is 16 x 16.
        const int n = std::max(1, int(std::nearbyint(factor + 0.5)));
        if (grapher) grapher->SaveCanvasState(canvas);
        // A white or clNone background is left unpainted, so whatever lies beneath shows between
        // the ink cells.
        if (backColor != clNone && ColorToRGB(backColor) != clWhite)
            canvas.fillRect(ToQRect(box), VyToQColor(backColor));
        // Cells of ink, tiled by 8n x 8n from the box's top-left corner.
        const QImage tile = ColouredPattern(bitmap, foreColor, clNone, n, n);
        canvas.setBrushOrigin(box.Left, box.Top);
        canvas.fillRect(ToQRect(box), QBrush(tile));
        if (grapher) grapher->RestoreCanvasState(canvas);
        return;
    }
    int sx, sy;
    // Whole factors scale the bitmap directly, so factor 2 turns 8 x 8 into 16 x 16. Fractional
    // factors round factor + 0.5 to a whole multiple, so 0.5 keeps 8 x 8 and 1.3 doubles it.
    if (factor == std::floor(factor)) {
        sx = std::max(1, int(std::nearbyint(factor * bitmap.width())));
        sy = std::max(1, int(std::nearbyint(factor * bitmap.height())));
    } else {
        const int k = std::max(1, int(std::nearbyint(factor + 0.5)));
        sx = k * bitmap.width();
        sy = k * bitmap.height();
    }
    QImage tile;
    if (mono) {
        // The mono tile is enlarged by whole multiples; for whole factors sx divides evenly by the
        // width.
        tile = ColouredPattern(bitmap, foreColor, backColor, sx / bitmap.width(),
                               sy / bitmap.height());
    } else {
        tile = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(sx, sy);
    }
    canvas.setBrushOrigin(box.Left, box.Top);
    // Fills the bounding box; the PolygonClip set above limits the paint to the polygons.
    canvas.fillRect(ToQRect(box), QBrush(tile));
}

void GradientFillPolygon(QPainter &canvas, TVyGrapher * /*grapher*/, TVyDevicePoints points,
                         TVyPartCounts parts, TColor startColor, TColor endColor,
                         TVyFillDirection direction)
{
    if (!ValidInput(points, parts)) return;
    const QPainterPath path = DevicePolygonPath(points, parts);
    PolygonClip clip(canvas, path);
    TVyGradient gradient;
    gradient.Direction = direction;
    gradient.StartColor = startColor;
    gradient.MiddleColor = clNone;
    gradient.EndColor = endColor;
    // The bands cover the whole bounding box, and the polygon clip cuts them to shape.
    FillGradientRect(canvas, gradient, DevicePointsBox(points));
}
