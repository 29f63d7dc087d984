/*
 * Implements the form map view. RegenRect redraws a world rectangle into the view's bitmap,
 * clipped to the visible window and, when the map has a clipped area, to that area's polygon or
 * rectangle in device pixels. Zoom changes refit a visible scale bar and report the current scale
 * through OnZoomChange.
 */
#include "framework/view/views/VyDrawBox.h"

#include <QPainter>
#include <QPolygon>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/views/VyScaleBar.h"

namespace {

bool Within(const TVyRect &r, const TVyRect &w)
{
    // True when r lies wholly inside w, edges included.
    return r.X1 >= w.X1 && r.X2 <= w.X2 && r.Y1 >= w.Y1 && r.Y2 <= w.Y2;
}

QRect DeviceRect(const TVyGrapher &g, const TVyRect &r)
{
    const TRect d = g.WorldRectToScreen(r);
    return QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                 QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
}

}  // namespace

TVyDrawBox::TVyDrawBox(QWidget *parent) : TVyBaseDrawBox(parent) {}

TVyDrawBox::~TVyDrawBox() = default;

double TVyDrawBox::CurrentScale() const
{
    // Without a bar, DefaultScaleUnits sets the screen length being measured.
    const TVyScaleUnits units = scaleBar_ ? scaleBar_->IntervalLengthUnits : DefaultScaleUnits;
    auto &g = const_cast<TVyDrawBox *>(this)->Grapher();
    // E.g. centimetres at 96 dpi: 38 pixels, turned into the world length they span.
    return g.ScreenDistToWorldX(ScaleUnitPixels(units, g.DpiX()));
}

void TVyDrawBox::SetScaleBar(TVyScaleBar *bar)
{
    // Setting the same bar again does nothing; a null bar only drops the reference and leaves the
    // old bar where it is.
    if (bar == scaleBar_) return;
    scaleBar_ = bar;
    if (!bar) return;
    bar->setParent(this);
    if (GIS() && GIS()->MapInfo()) bar->Units = GIS()->MapInfo()->GetCoordsUnits();
    bar->show();
    bar->update();
}

void TVyDrawBox::DoZoomChange()
{
    TVyBaseDrawBox::DoZoomChange();
    // A hidden bar is not refitted here; Render refits it when it is painted.
    if (scaleBar_ && scaleBar_->isVisible()) {
        scaleBar_->AdjustToView();
        scaleBar_->update();
    }
    if (OnZoomChange) OnZoomChange(this, CurrentScale());
}

void TVyDrawBox::RegenRect(const TVyRect &rect)
{
    // A client area 3 pixels or less across in either direction is not drawn.
    if (ClientWidth() <= 3 || ClientHeight() <= 3) return;
    const TVyRect w = VisibleWindow();
    TVyRect r = rect;
    // Notes whether the request covers the whole visible window; only then may an unclipped map
    // draw with an empty clip region.
    const bool whole = Within(w, r);
    if (!Within(r, w)) {
        r = IntersectRect2D(r, w);
        if (r == NullRect) return;
    }
    TVyBaseDrawBox::RegenRect(r);
    TVyBaseGIS *gis = GIS();
    if (!gis) return;
    QRegion clip;
    TVyBaseMapInfo *info = gis->MapInfo();
    if (info && info->GetIsAreaClipped()) {
        QPolygon polygon;
        // Area kind 1 clips to the map's polygon, mapped point by point to device pixels; any
        // other kind clips to a rectangle.
        if (info->GetClipAreaKind() == 1) {
            const TVyVector &v = gis->ClipPolygonalArea();
            for (int i = 0; i < v.Count(); ++i) {
                const TPoint p = Grapher().WorldToScreen(v[i]);
                polygon << QPoint(p.X, p.Y);
            }
        } else {
            TVyRect a;
            info->GetAreaClipped(a);
            const QRect d = DeviceRect(Grapher(), a);
            // Widens the device rectangle by one pixel to the right and down so that the region
            // takes in its edge pixels.
            polygon = QPolygon(d.adjusted(0, 0, 1, 1));
        }
        // Intersects the clip area with the redraw rectangle; an empty result means nothing of the
        // area is visible, so nothing is drawn.
        clip = QRegion(polygon, Qt::WindingFill) &
               QRegion(DeviceRect(Grapher(), r).adjusted(0, 0, 1, 1));
        if (clip.isEmpty()) return;
    } else if (!whole) {
        // Without a map clip, a partial redraw is clipped to its own rectangle, while a
        // whole-window redraw keeps an empty region.
        clip = QRegion(DeviceRect(Grapher(), r).adjusted(0, 0, 1, 1));
    }
    if (ScreenGrid.Show) {
        // The grid is painted straight into the bitmap under the same clip, before the map's
        // drawing starts.
        QPainter grid(&MutableBitmap());
        if (!clip.isEmpty()) grid.setClipRegion(clip);
        DrawScreenGrid(*this, grid, w);
    }
    TVyPaintContext c;
    c.Rect = r;
    c.GIS = gis;
    c.Selection = &Selection();
    StartDrawing(c, clip);
}
