// The grid of the view's grid settings, drawn over the bitmap on every
// paint: a pixel or a small cross at every grid point of the window.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/drawing/VyColor.h"
#include "framework/view/control/VyBaseDrawBox.h"

void DrawCross(TVyBaseDrawBox &view, QPainter &canvas, const TPoint &at, int halfSize)
{
    const int h = halfSize > 0 ? halfSize : std::max(1, view.Grapher().ScreenDpiY / 32);
    // Both strokes cover the centre and h pixels on either side.
    canvas.drawLine(at.X - h, at.Y, at.X + h, at.Y);
    canvas.drawLine(at.X, at.Y - h, at.X, at.Y + h);
}

void TVyBaseDrawBox::DrawGrid(const TVyRect &window, QPainter *canvas)
{
    if (!GridInfo.ShowGrid || !canvas) return;
    const double sx = GridInfo.Grid().X, sy = GridInfo.Grid().Y;
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    // Steps of 7 pixels or less would cover the view: the grid is too dense.
    if (sx * grapher_.CurrentParams.Scale <= 7 || sy * grapher_.CurrentParams.Scale <= 7) {
        if (OnGridError) OnGridError(this);
        return;
    }
    const double ox = GridInfo.GridOffset().X, oy = GridInfo.GridOffset().Y;
    double x0 = std::trunc(window.X1 / sx) * sx, y0 = std::trunc(window.Y1 / sy) * sy;
    if (ox <= sx) x0 += ox;
    if (oy <= sy) y0 += oy;
    if (!std::isfinite(x0) || !std::isfinite(y0)) return;
    canvas->save();
    const QColor colour = VyToQColor(GridInfo.GridColor);
    canvas->setPen(QPen(colour, 0));
    // Counted steps (no running sum); points left of or below the window
    // are skipped, so a large offset cannot make the loop long.
    const double i0 = std::max(0.0, std::floor((window.X1 - x0) / sx));
    const double j0 = std::max(0.0, std::floor((window.Y1 - y0) / sy));
    const double i1 = std::ceil((window.X2 - x0) / sx), j1 = std::ceil((window.Y2 - y0) / sy);
    if (!(i1 - i0 < 1e5) || !(j1 - j0 < 1e5)) {
        canvas->restore();
        return;
    }
    for (int64_t j = int64_t(j0); j < int64_t(j1); ++j)
        for (int64_t i = int64_t(i0); i < int64_t(i1); ++i) {
            const TPoint d = grapher_.WorldToScreen({x0 + double(i) * sx, y0 + double(j) * sy});
            if (GridInfo.DrawAsCross)
                DrawCross(*this, *canvas, d, 0);
            else
                canvas->drawPoint(d.X, d.Y);
        }
    canvas->restore();
}
