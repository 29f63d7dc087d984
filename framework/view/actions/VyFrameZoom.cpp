/*
 * Works on map frames drawn on a page view: it finds one under a point and zooms or pans the map
 * it shows. It does this by rewriting the frame's map window and plotted units. A frame's box
 * comes from its first two points, and its ratio of drawing to plotted units gives map units per
 * page unit; FrameMapWindow fits the stored window to that box. PickMapFrame reads the frame into
 * a TVyPickedFrame, which ZoomFrameAbout needs beforehand. Each change is written back to the
 * frame's record through its layer.
 */
#include "framework/view/actions/VyFrameZoom.h"

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/layout/VyPreviewBox.h"

namespace {
// The frame's box in page units, taken from its first two points; UsableScale is what checks that
// there are at least two.
TVyRect FrameBox(const TVyPreviewEntity &frame)
{
    const TVyVector &p = frame.Points();
    return ReorderRect2D({p.GetPoint(0).X, p.GetPoint(0).Y, p.GetPoint(1).X, p.GetPoint(1).Y});
}

double FrameRatio(const TVyPreviewEntity &frame)
{
    // Map units per page unit; a plotted value of zero gives an infinite or NaN ratio, which
    // UsableScale rejects.
    return frame.DrawingUnits() / frame.PlottedUnits();
}

QRect DeviceBox(TVyBaseDrawBox &view, const TVyRect &r)
{
    // The screen corners are sorted per axis, so the QRect is valid whichever way world axes map
    // to pixels.
    const TRect d = view.Grapher().WorldRectToScreen(r);
    return QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                 QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
}

void WriteBack(TVyPreviewBox &view, const TVyPickedFrame &picked)
{
    picked.Layer->UpdateEntity(picked.Recno, picked.Frame.get(), &view.Grapher());
    view.Repaint();
}

bool UsableScale(const TVyPreviewEntity &frame)
{
    const double k = FrameRatio(frame);
    // Guards the ratio used by the zoom and pan arithmetic: it needs at least two points and a
    // finite, positive ratio.
    return frame.Points().Count() >= 2 && std::isfinite(k) && k > 0;
}
}  // namespace

TVyPreviewBox *FramePageView(TVyBaseDrawBox &view, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier)) return nullptr;
    return dynamic_cast<TVyPreviewBox *>(&view);
}

bool PickMapFrame(TVyPreviewBox &view, double wx, double wy, TVyPickedFrame &picked)
{
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0;
    int code = 0;
    if (!view.PickEntity(GlobalPreferences().Aperture, QString(), wx, wy, layer, recno, code,
                         nullptr, true))
        return false;
    // The hit becomes the layer's current record even when it turns out not to be a frame.
    layer->SetRecno(recno);
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
    if (!e || e->EntityID() != idPreview) return false;
    picked.Layer = layer;
    picked.Recno = recno;
    picked.Frame.reset(static_cast<TVyPreviewEntity *>(e.release()));
    // When the ratio is unusable, the frame is still read into picked, but false is returned.
    return UsableScale(*picked.Frame);
}

TVyRect FrameMapWindow(const TVyPreviewEntity &frame)
{
    const TVyRect b = FrameBox(frame);
    const double ratio = FrameRatio(frame);
    TVyRect w = ReorderRect2D(frame.MapWindow());
    // Example: a box of 100 by 50 page units at a ratio of 10 gives a window of 1000 by 500 map
    // units, keeping the stored X1 and Y2.
    w.X2 = w.X1 + std::fabs(b.X2 - b.X1) * ratio;
    w.Y1 = w.Y2 - std::fabs(b.Y2 - b.Y1) * ratio;
    return w;
}

void ZoomFrameAbout(TVyPreviewBox &view, TVyPickedFrame &picked, double factor, int x, int y)
{
    TVyPreviewEntity &frame = *picked.Frame;
    const TVyRect w = FrameMapWindow(frame);
    const QRect d = DeviceBox(view, FrameBox(frame));
    TVyGrapher g;
    g.Assign(view.Grapher());
    g.History.Clear();
    // The copy maps the frame's device box onto its map window, so pixel (x, y) on the page
    // converts to a map point inside the frame.
    g.SetViewport(d.left(), d.top(), d.right() - 1, d.bottom() - 1);
    g.SetWindow(w.X1, w.X2, w.Y1, w.Y2);
    const TVyPoint p = g.ScreenToWorld({x, y});
    g.RestoringView = true;
    g.Zoom(factor);
    g.RestoringView = false;
    const TVyPoint a = g.ScreenToWorld({x, y});
    // Recentring by the difference between the map point under the pixel before and after the zoom
    // keeps that point under the cursor.
    g.ReCentre(g.CurrentParams.CentreX + (p.X - a.X), g.CurrentParams.CentreY + (p.Y - a.Y));
    // A factor of 0.85 raises the plotted units by 1/0.85, so fewer map units fall on each page
    // unit and the map appears larger.
    frame.SetPlottedUnits(frame.PlottedUnits() / factor);
    frame.SetMapWindow(g.Window());
    WriteBack(view, picked);
}

QRect FrameInnerDeviceBox(TVyPreviewBox &view, TVyPreviewEntity &frame)
{
    int inset = 1;
    const TVyPenTool *pen = frame.PenTool();
    if (pen && pen->Style == 1 && pen->Width > 0)
        inset = std::max(1, view.Grapher().WorldDistToScreenX(pen->Width));
    const QRect d = DeviceBox(view, FrameBox(frame)).adjusted(inset, inset, -inset, -inset);
    return d & QRect(0, 0, view.ClientWidth(), view.ClientHeight());
}

void PanFrame(TVyPreviewBox &view, const TVyPickedFrame &picked, int dx, int dy)
{
    // The record is reread rather than using picked.Frame, so each pan starts from what was last
    // written. Unlike the zooms, this does not repaint.
    std::unique_ptr<TVyEntity> e = picked.Layer->LoadEntityWithRecno(picked.Recno);
    if (!e || e->EntityID() != idPreview) return;
    auto &frame = static_cast<TVyPreviewEntity &>(*e);
    if (!UsableScale(frame)) return;
    const TVyRect b = FrameBox(frame);
    TVyRect w = FrameMapWindow(frame);
    const double dxw = view.Grapher().ScreenDistToWorldX(dx);
    const double dyw = view.Grapher().ScreenDistToWorldY(dy);
    // Pixels become page units, then map units through the ratio of map-window size to box size; X
    // is negated and Y is not.
    const double mx = -((w.X2 - w.X1) * dxw / std::fabs(b.X2 - b.X1));
    const double my = (w.Y2 - w.Y1) * dyw / std::fabs(b.Y2 - b.Y1);
    w = {w.X1 + mx, w.Y1 + my, w.X2 + mx, w.Y2 + my};
    frame.SetMapWindow(w);
    picked.Layer->UpdateEntity(picked.Recno, &frame, &view.Grapher());
}

bool ZoomFrameWindow(TVyPreviewBox &view, const TVyRect &rect)
{
    const TVyRect r = ReorderRect2D(rect);
    TVyPickedFrame first, second;
    if (!PickMapFrame(view, r.X1, r.Y1, first)) return false;
    if (!PickMapFrame(view, r.X2, r.Y2, second)) return false;
    // Both corners must hit the same record; otherwise nothing changes.
    if (first.Layer != second.Layer || first.Recno != second.Recno) return false;
    TVyPreviewEntity &frame = *first.Frame;
    const TVyRect f = FrameBox(frame);
    const double fw = f.X2 - f.X1, fh = f.Y2 - f.Y1;
    if (!(fw > 0) || !(fh > 0)) return false;
    const double k = FrameRatio(frame);
    const TVyRect m = ReorderRect2D(frame.MapWindow());
    TVyRect n;
    // Example: box 0..100 by 0..50, ratio 10, window X1 0 and Y2 500, rect 20..70 by 10..30. The
    // new window is 200..700 by 100..300, and s = max(0.5, 0.4) = 0.5, which doubles the plotted
    // units.
    n.X1 = m.X1 + (r.X1 - f.X1) / fw * fw * k;
    n.X2 = n.X1 + (r.X2 - r.X1) / fw * fw * k;
    n.Y1 = (m.Y2 - fh * k) + (r.Y1 - f.Y1) / fh * fh * k;
    n.Y2 = n.Y1 + (r.Y2 - r.Y1) / fh * fh * k;
    // The larger fraction is taken so the whole rect still fits in the frame: in the example the
    // height at the new ratio is 250, which covers the 200 needed.
    const double s = std::max((r.X2 - r.X1) / fw, (r.Y2 - r.Y1) / fh);
    if (!(s > 0)) return false;
    frame.SetPlottedUnits(frame.PlottedUnits() / s);
    frame.SetMapWindow(n);
    WriteBack(view, first);
    return true;
}
