// Fills of device polygons on a canvas: with an 8 x 8 hatch pattern (screen),
// with a pattern enlarged for a printer, and with a two-colour gradient; and
// the painting of a TVyGradient over a device rectangle.
//
// Device polygons are all parts' points one after another plus a count per
// part. One part fills with the winding rule; several parts with the
// even-odd rule, so holes stay open. Each fill clips to the polygon inside
// the canvas's own clip and restores the canvas afterwards; the pen is not
// used.
#pragma once

#include <QImage>

#include <span>

#include "framework/model/core/VyTypes.h"

class QPainter;
class QPainterPath;
class TVyGradient;
class TVyGrapher;

using TVyDevicePoints = std::span<const TPoint>;
using TVyPartCounts = std::span<const int32_t>;

// The bands of Gradient over Rect, in order.
void FillGradientRect(QPainter &canvas, const TVyGradient &gradient, const TRect &rect);

// Screen fill. An 8 x 8 one-bit pattern paints its ink in ForeColor and its
// background in BackColor, anchored at the device origin; with BackColor
// clNone only the ink is painted, the pattern anchored at the polygons'
// top-left corner, and the canvas under the background shows through. Any
// other bitmap is tiled as FillPolygonWithBitmap does with factor 1.
void PatternFillPolygon(QPainter &canvas, TVyGrapher *grapher, TVyDevicePoints points,
                        TVyPartCounts parts, const QImage &bitmap, TColor foreColor,
                        TColor backColor);

// Printer fill: the pattern enlarged by Factor (printer / screen
// resolution), laid from the polygons' top-left corner. With AsCells and a
// one-bit pattern, every ink pixel becomes an n x n cell (n = Factor + 0.5
// rounded half to even) over the box painted in BackColor (not painted when
// white or clNone); Grapher, when given, keeps the canvas state meanwhile.
void FillPolygonWithBitmap(QPainter &canvas, TVyGrapher *grapher, TVyDevicePoints points,
                           TVyPartCounts parts, const QImage &bitmap, TColor foreColor,
                           TColor backColor, double factor, bool asCells);

// A two-colour gradient in Direction from StartColor over the polygons'
// bounding box, clipped to the polygons.
void GradientFillPolygon(QPainter &canvas, TVyGrapher *grapher, TVyDevicePoints points,
                         TVyPartCounts parts, TColor startColor, TColor endColor,
                         TVyFillDirection direction);

// The polygons as one path: winding rule for one part, even-odd for more.
QPainterPath DevicePolygonPath(TVyDevicePoints points, TVyPartCounts parts);

// The bounding box of the points (right and bottom exclusive).
TRect DevicePointsBox(TVyDevicePoints points);
