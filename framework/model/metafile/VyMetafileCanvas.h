// The device context a metafile plays into: the graphic objects, colours,
// modes and mapping that the records set, the state stack of SaveDC and
// RestoreDC, the path bracket, and the drawing operations in the
// metafile's logical coordinates. Both record players (Windows metafiles
// and enhanced metafiles) draw through it onto a QPainter.
//
// Coordinates: logical → (world transform, window/viewport mapping) →
// device (the picture's own reference device, in pixels) → the painter
// (the target rectangle). Paths and clips are kept in device coordinates.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <vector>

class QPainter;

struct TVyMfPen {
    uint32_t Style = 0;  // PS_* (low nibble the dash style, higher bits cap and join)
    double Width = 0;    // logical units; 0 is one device pixel
    QColor Color = Qt::black;
};

struct TVyMfBrush {
    uint32_t Style = 0;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, patterns 3, 5, 6
    QColor Color = Qt::white;
    uint32_t Hatch = 0;  // HS_* for BS_HATCHED
    QImage Pattern;      // BS_PATTERN / BS_DIBPATTERN
};

struct TVyMfFont {
    int32_t Height = 0;      // logical; negative: character height, positive: cell height
    int32_t Escapement = 0;  // tenths of a degree, counter-clockwise
    int32_t Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    QString Face;
};

// One entry of the object table.
struct TVyMfObject {
    enum TKind { okNone, okPen, okBrush, okFont, okPalette, okOther } Kind = okNone;
    TVyMfPen Pen;
    TVyMfBrush Brush;
    TVyMfFont Font;
};

struct TVyMfState {
    TVyMfPen Pen;
    TVyMfBrush Brush;
    TVyMfFont Font;
    QColor TextColor = Qt::black;
    QColor BkColor = Qt::white;
    int BkMode = 2;  // 1 transparent, 2 opaque
    uint32_t TextAlign = 0;
    int PolyFillMode = 1;  // 1 alternate, 2 winding
    int MapMode = 1;
    QPointF WindowOrg, WindowExt{1, 1}, ViewportOrg, ViewportExt{1, 1};
    QTransform World;
    QPointF Current;  // logical
    bool HasClip = false;
    QPainterPath Clip;  // device
};

class TVyMetafileCanvas {
public:
    // DeviceToTarget maps the reference device onto the painter;
    // DeviceBounds (device) is the picture's area, outside which nothing
    // draws. DevicePixelsPerMm is the reference device's resolution that
    // the metric mapping modes use.
    TVyMetafileCanvas(QPainter &painter, const QTransform &deviceToTarget,
                      const QRectF &deviceBounds, double devicePixelsPerMmX,
                      double devicePixelsPerMmY);
    ~TVyMetafileCanvas();

    TVyMfState &State() { return state_; }
    QTransform LogicalToDevice() const;

    void SaveDC();
    void RestoreDC(int relative);
    void ApplyClip();

    // Lines and shapes, in logical coordinates.
    void MoveTo(const QPointF &p);
    void LineTo(const QPointF &p);
    void Polyline(const QPolygonF &points, bool fromCurrent);
    void PolyBezier(const QPolygonF &points, bool fromCurrent);
    void PolyPolyline(const std::vector<QPolygonF> &lines);
    void PolyPolygon(const std::vector<QPolygonF> &polygons);
    void Rectangle(const QRectF &box);
    void RoundRect(const QRectF &box, const QSizeF &corner);
    void Ellipse(const QRectF &box);
    enum TArcKind { akArc, akChord, akPie };
    void Arc(const QRectF &box, const QPointF &start, const QPointF &end, TArcKind kind);
    // Text at Ref (logical) with optional advances (logical, one per
    // character) and ETO_* options; Rect (logical) when the options name it.
    void Text(const QPointF &ref, const QString &text, const std::vector<double> &dx,
              uint32_t options, const QRectF *rect);
    // A bitmap stretched into Dest (logical) from Source (bitmap pixels).
    void Bitmap(const QRectF &dest, const QImage &image, const QRectF &source, uint32_t rop);
    // Fills Dest (logical) with the brush (a raster operation without source).
    void PatBlt(const QRectF &dest, uint32_t rop);

    // The path bracket.
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void SelectClipPath(int mode);

    // Clipping: rectangles in logical units; regions in device units.
    void IntersectClipRect(const QRectF &box);
    void ExcludeClipRect(const QRectF &box);
    void CombineClip(const QPainterPath &deviceRegion, int mode);
    void ResetClip();

private:
    // Draws a device path (or adds it to the open path).
    void Shape(const QPainterPath &device, bool fill, bool stroke);
    void FillWithBrush(const QPainterPath &device);
    QPen DevicePen() const;
    double LogicalScale() const;
    QPainterPath CurrentClipOrAll() const;

    QPainter &painter_;
    QTransform deviceToTarget_;
    QRectF deviceBounds_;
    double pxPerMmX_, pxPerMmY_;
    TVyMfState state_;
    std::vector<TVyMfState> saved_;
    bool inPath_ = false;
    bool pathDone_ = false;
    QPainterPath path_;  // device
};
