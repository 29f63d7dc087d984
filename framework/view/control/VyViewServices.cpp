/*
 * Helpers that the view and the record-linking code share, each working through a TVyBaseDrawBox.
 * Guidelines and the screen grid are painted onto a canvas the caller passes in. Highlighting
 * replaces the view's highlight callback and repaints at once, and blinking alternates highlight
 * and un-highlight with sleeps on the calling thread. Marker places go into the view's temporary
 * entities.
 */
#include "framework/view/control/VyViewServices.h"

#include <QPainter>
#include <QThread>

#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/control/VyBaseDrawBox.h"

void DrawGuidelines(TVyBaseDrawBox &view, QPainter &canvas, const TVyDoubleList &hGuidelines,
                    const TVyDoubleList &vGuidelines)
{
    if (view.IsOverview() || (hGuidelines.Count() == 0 && vGuidelines.Count() == 0)) return;
    TVyGrapher &g = view.Grapher();
    const TVyRect w = g.Window();
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
    for (int i = 0; i < hGuidelines.Count(); ++i) {
        const double y = hGuidelines[i];
        // Guidelines outside the window are skipped; each drawn one runs from one window edge to
        // the other.
        if (y < w.Y1 || y > w.Y2) continue;
        const TPoint a = g.WorldToScreen({w.X1, y}), b = g.WorldToScreen({w.X2, y});
        canvas.drawLine(a.X, a.Y, b.X, b.Y);
    }
    for (int i = 0; i < vGuidelines.Count(); ++i) {
        const double x = vGuidelines[i];
        if (x < w.X1 || x > w.X2) continue;
        const TPoint a = g.WorldToScreen({x, w.Y1}), b = g.WorldToScreen({x, w.Y2});
        canvas.drawLine(a.X, a.Y, b.X, b.Y);
    }
    canvas.restore();
}

void DrawScreenGrid(TVyBaseDrawBox &view, QPainter &canvas, const TVyRect &box)
{
    const TVyPointTool &step = view.ScreenGrid.Step();
    if (!(step.X > 0) || !(step.Y > 0)) return;
    TVyGrapher &g = view.Grapher();
    // The density test is in screen pixels on each axis separately; either step under 8 pixels
    // draws nothing.
    if (g.WorldDistToScreenX(step.X) < 8 || g.WorldDistToScreenY(step.Y) < 8) return;
    canvas.save();
    canvas.setPen(QPen(VyToQColor(view.ScreenGrid.Color), 0));
    const int w = view.Bitmap().width(), h = view.Bitmap().height();
    // The first line is at the step multiple truncated toward zero. Example: Y1 = 25 and step 10
    // start at 20, then 30, 40, … while below Y2. Each line spans the whole bitmap width.
    for (double y = std::trunc(box.Y1 / step.Y) * step.Y; y < box.Y2; y += step.Y) {
        const int d = g.WorldToScreen({0, y}).Y;
        canvas.drawLine(0, d, w, d);
    }
    for (double x = std::trunc(box.X1 / step.X) * step.X; x < box.X2; x += step.X) {
        const int d = g.WorldToScreen({x, 0}).X;
        canvas.drawLine(d, 0, d, h);
    }
    canvas.restore();
}

namespace {

// Kinds listed here are highlighted by their extent box instead of their own drawing.
bool DrawnAsBox(TVyEntityID kind)
{
    switch (kind) {
    case idPlace:
    case idPictureRef:
    case idPersistBitmap:
    case idBandsBitmap:
    case idTable:
    case idFittedVectText:
    case idDimHorizontal:
    case idDimVertical:
    case idDimParallel:
    case idBlockInsert:
    case idCustomPicture: return true;
    default: return false;
    }
}

}  // namespace

std::unique_ptr<TVyPolygon> HighlightBox(const TVyEntity &entity)
{
    if (!DrawnAsBox(entity.EntityID())) return nullptr;
    const TVyRect r = entity.Extent();
    auto box = std::make_unique<TVyPolygon>(5, true);
    // The fifth point repeats the first, so the outline closes.
    box->Points().AddPoints({{r.X1, r.Y1}, {r.X2, r.Y1}, {r.X2, r.Y2}, {r.X1, r.Y2}, {r.X1, r.Y1}});
    box->BrushTool()->Pattern = 0;
    box->PenTool()->Style = 1;
    return box;
}

void HiliteEntity(TVyEntity &entity, TVyBaseDrawBox &view)
{
    TVyEntity *e = &entity;
    // The box is kept alive by the lambda's shared copy for as long as the view holds the
    // callback. The entity itself is captured by pointer, so it must outlive the highlight until
    // UnHiliteEntity or another SetHilite replaces it.
    std::shared_ptr<TVyPolygon> box = HighlightBox(entity);
    if (box) e = box.get();
    view.SetHilite([&view, e, box](QPainter &p) {
        e->Draw(view.Grapher(), p, view.Grapher().Window(), dmSelection, nullptr);
    });
    // repaint rather than update, so the highlight is on screen before BlinkEntity sleeps.
    view.repaint();
}

void UnHiliteEntity(TVyEntity &, TVyBaseDrawBox &view)
{
    view.SetHilite(nullptr);
    view.repaint();
}

void BlinkEntity(TVyBaseDrawBox &view, TVyEntity &entity)
{
    if (entity.EntityID() == idNone || !entity.IsVisible(view.Grapher().Window())) return;
    for (int i = 0; i < view.BlinkCount; ++i) {
        HiliteEntity(entity, view);
        // A negative rate counts as 0. The call blocks for 2 × BlinkCount × BlinkRate ms, e.g. 3
        // blinks at 100 ms take 600 ms.
        QThread::msleep(ulong(std::max(0, view.BlinkRate)));
        UnHiliteEntity(entity, view);
        QThread::msleep(ulong(std::max(0, view.BlinkRate)));
    }
}

void BlinkEntityOfRecord(TVyBaseDrawBox &view, TVyBaseLayer &layer, int32_t recno)
{
    // The loaded entity is owned here and freed after blinking; a null load shows nothing.
    std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(recno);
    if (e) BlinkEntity(view, *e);
}

void AddMarkerEntity(TVyBaseDrawBox &view, bool centre, double x, double y)
{
    TVySymbols *symbols = GlobalSymbols();
    if (!symbols || symbols->Count() == 0) return;
    // An out-of-range marker index is reset to 0 and written back to the view.
    if (view.SymbolMarker >= symbols->Count() || view.SymbolMarker < 0) view.SymbolMarker = 0;
    auto place = std::make_unique<TVyPlace>(TVyPoint{x, y});
    place->SymbolTool()->Index = int16_t(view.SymbolMarker);
    place->SymbolTool()->Height =
        view.Grapher().SizeToWorld(GlobalPreferences().DefaultSymbol.Height);
    place->UpdateExtension();
    // The extent is read before the place is moved into the list, after which place is empty.
    const TVyRect r = place->Extent();
    view.TemporaryEntities().Add(std::move(place));
    if (centre) {
        // With centre, the visible window keeps its size and is centred on the middle of the
        // place's extent.
        const TVyRect w = view.VisibleWindow();
        const double cx = (r.X1 + r.X2) / 2, cy = (r.Y1 + r.Y2) / 2;
        const double hw = (w.X2 - w.X1) / 2, hh = (w.Y2 - w.Y1) / 2;
        view.SetViewTo({cx - hw, cy - hh, cx + hw, cy + hh});
    } else {
        view.update();
    }
}

QImage IconToBitmap(const QIcon &icon, const QColor &backColor)
{
    const QList<QSize> sizes = icon.availableSizes();
    // The first size the icon lists is used, or 32×32 when it lists none. The fill gives
    // transparent parts of the icon the background colour, since RGB32 has no alpha.
    const QSize size = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
    QImage image(size, QImage::Format_RGB32);
    image.fill(backColor);
    QPainter p(&image);
    icon.paint(&p, image.rect());
    return image;
}
