// The map view's record tools: zooming to an entity or a record, deleting
// the selection, the text of a world point and saving the bitmap.
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/metafile/VyWmfCanvas.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/painting/VyPainterObject.h"

void TVyBaseDrawBox::ZoomToEntity(TVyEntity *entity, bool fit, bool repaint)
{
    if (!entity || entity->EntityID() == idNone) return;
    entity->UpdateExtension();
    const TVyRect e = entity->Extent();
    const double cx = (e.X1 + e.X2) / 2, cy = (e.Y1 + e.Y2) / 2;
    double hx, hy;
    if (fit) {
        hx = (e.X2 - e.X1) / 2;
        hy = (e.Y2 - e.Y1) / 2;
        hx += hx / 20;
        hy += hy / 20;
    } else {
        const TVyRect w = grapher_.Window();
        hx = (w.X2 - w.X1) / 2;
        hy = (w.Y2 - w.Y1) / 2;
    }
    // A point (no extent) keeps the view's size rather than a window of
    // nothing, which the grapher cannot show.
    if (!(hx > 0) || !(hy > 0) || !std::isfinite(hx + hy + cx + cy)) {
        if (!std::isfinite(cx + cy)) return;
        const TVyRect w = grapher_.Window();
        hx = (w.X2 - w.X1) / 2;
        hy = (w.Y2 - w.Y1) / 2;
    }
    grapher_.SetViewTo({cx - hx, cy - hy, cx + hx, cy + hy});
    // Fitting to the view's shape may keep an edge in place: the entity's
    // centre goes back to the middle (no further history entry).
    grapher_.RestoringView = true;
    grapher_.ReCentre(cx, cy);
    grapher_.RestoringView = false;
    if (repaint) Repaint();
}

void TVyBaseDrawBox::ZoomToLayerRecord(const QString &layerName, int32_t recno, bool fit,
                                       bool repaint)
{
    if (!gis_ || !gis_->Layers()) return;
    TVyBaseLayer *layer = gis_->Layers()->LayerByName(layerName);
    if (!layer) return;
    std::unique_ptr<TVyEntity> entity = layer->LoadEntityWithRecno(recno);
    ZoomToEntity(entity.get(), fit, repaint);
}

void TVyBaseDrawBox::DeleteSelection()
{
    if (selection_.Count() == 0) return;
    TVyRect e;
    selection_.GetExtension(4, false, e);
    if (e == EmptyRect) return;
    undo_.AddUndeleteSelection();
    selection_.DeleteSelected();
    if (!gis_) {
        RepaintRect(e);
        return;
    }
    for (int i = 0; i < gis_->DrawBoxes.Count(); ++i)
        if (auto *view = dynamic_cast<TVyBaseDrawBox *>(gis_->DrawBoxes.Items(i)))
            view->RepaintRect(e);
}

QString TVyBaseDrawBox::CoordsToString(double x, double y) const
{
    const QLocale user;
    const int decimals = std::clamp(NumDecimals, 0, 17);
    auto number = [&](double v) { return user.toString(v, 'f', decimals); };
    const bool geographic = gis_ && gis_->MapInfo() && gis_->MapInfo()->GetCoordSystem() == 1;
    if (geographic)
        return QStringLiteral("%1° %2; %3° %4")
            .arg(number(std::fabs(y)), y >= 0 ? QStringLiteral("N") : QStringLiteral("S"),
                 number(std::fabs(x)), x >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
    return QStringLiteral("%1; %2").arg(number(x), number(y));
}

void TVyBaseDrawBox::SaveAsBMP(const QString &fileName)
{
    TVyGraphicLink::SaveBitmapAsBMP(bitmap_, fileName);
}

void TVyBaseDrawBox::SaveAsJPEG(const QString &fileName)
{
    TVyGraphicLink::SaveBitmapAsJPEG(bitmap_, fileName);
}

void TVyBaseDrawBox::SaveAsWMF(const QString &fileName, int width, int height)
{
    // The map area's size by default: the border and the scroll bars are
    // not part of the picture.
    if (width <= 0 || height <= 0) {
        width = ClientWidth();
        height = ClientHeight();
    }
    TVyWmfCanvas canvas(width, height, QStringLiteral("VyGIS Components"), QStringLiteral("VyGIS"));
    TVyGrapher grapher;
    grapher.Assign(grapher_);
    // Another size than the view's: the same window fitted to it.
    if (canvas.width() != ClientWidth() || canvas.height() != ClientHeight()) {
        grapher.SetViewport(0, 0, canvas.width() - 1, canvas.height() - 1);
        const TVyRect w = grapher_.Window();
        if (!(w == NullRect)) grapher.FitWindowToRect(w.X1, w.X2, w.Y1, w.Y2);
    }
    {
        QPainter canvasPainter(&canvas);
        TVyPaintContext c;
        c.Rect = grapher.Window();
        c.GIS = gis_;
        c.Canvas = &canvasPainter;
        c.Grapher = &grapher;
        c.Selection = &selection_;
        TVyPainterObject painter;
        painter.DrawEntities(c);
    }
    canvas.SaveToFile(fileName);
}
