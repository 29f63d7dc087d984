/*
 * Draws a simple filled or outlined ring straight from world points, and returns false for
 * anything this fast path does not cover. World points are converted once into a thread_local
 * QPolygon, closed by repeating the first point when needed, then filled and outlined. A solid
 * fill with a one-pixel outline is drawn with a single drawPolygon call.
 */
#include "framework/model/drawing/VyPlainRing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include <algorithm>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"

namespace {

// The outline pen of a colour and width, kept between calls: handing the
// painter the same pen again costs a pointer comparison.
const QPen &CachedSolidPen(TColor color, int width)
{
    auto make = [](TColor c, int w) {
        return QPen(QBrush(VyToQColor(c)), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    // thread_local keeps one pen per thread. It is rebuilt only when the colour or width changes,
    // so a run of rings drawn with one pen reuses the same QPen.
    thread_local QPen pen = make(0, 1);
    thread_local TColor penColor = 0;
    thread_local int penWidth = 1;
    if (color != penColor || width != penWidth) {
        pen = make(color, width);
        penColor = color;
        penWidth = width;
    }
    return pen;
}

TVyRect Normalised(TVyRect r)
{
    // Clip boxes may arrive with swapped corners; ordering them keeps the containment test
    // meaningful.
    if (r.X1 > r.X2) std::swap(r.X1, r.X2);
    if (r.Y1 > r.Y2) std::swap(r.Y1, r.Y2);
    return r;
}

}  // namespace

bool DrawPlainRingPoints(const TVyPoint *pts, int32_t n, const TVyRect &extent, QPainter &canvas,
                         const TVyRect &clipBox, TVyGrapher &grapher, const TVyPenTool &pen,
                         const TVyBrushTool &brush, bool keepCanvasBrush)
{
    // Only these pass: no fill (0) or a solid non-gradient fill (1), and no outline (0) or a solid
    // one (1).
    if (brush.Pattern != 0 && (brush.Pattern != 1 || brush.GetGradientFill())) return false;
    if (pen.Style != 0 && pen.Style != 1) return false;
    if (n < 3 || !RectInRect2D(extent, Normalised(clipBox))) return false;
    thread_local QPolygon ring;
    // An open ring gets its first point appended: the four corners of a square give five device
    // points.
    const bool closing = !(pts[0] == pts[n - 1]);
    ring.resize(closing ? n + 1 : n);
    QPoint *out = ring.data();
    for (int32_t i = 0; i < n; ++i) {
        const TPoint d = grapher.WorldToScreen(pts[i]);
        out[i] = QPoint(d.X, d.Y);
    }
    if (closing) out[n] = out[0];
    // The outline width in pixels is never below 1; it is 0 only when there is no outline.
    const int width = pen.Style == 1
                          ? std::max(1, grapher.WorldDistToScreenY(grapher.SizeToWorld(pen.Width)))
                          : 0;
    if (brush.Pattern == 1 && pen.Style == 1 && width == 1) {
        // Fill and hairline outline in one call: the same pixels as a fill
        // followed by the closed polyline.
        QBrush previous;
        if (keepCanvasBrush) previous = canvas.brush();
        canvas.setPen(CachedSolidPen(pen.Color, width));
        canvas.setBrush(VyToQColor(brush.ForeColor));
        canvas.drawPolygon(out, int(ring.size()), Qt::WindingFill);
        if (keepCanvasBrush) canvas.setBrush(previous);
        return true;
    }
    if (brush.Pattern == 1) {
        thread_local QPainterPath path;
        path.clear();
        path.setFillRule(Qt::WindingFill);
        path.moveTo(out[0]);
        // The path uses only the n given points; closeSubpath joins the last one back to the
        // first.
        for (int32_t i = 1; i < n; ++i) path.lineTo(out[i]);
        path.closeSubpath();
        canvas.fillPath(path, VyToQColor(brush.ForeColor));
    }
    if (pen.Style == 1) {
        canvas.setPen(CachedSolidPen(pen.Color, width));
        // The outline uses the whole ring, including the appended closing point.
        canvas.drawPolyline(out, int(ring.size()));
    }
    return true;
}
