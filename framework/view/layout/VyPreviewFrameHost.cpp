// How a map frame finds and draws its map: the frame's owner is the painter
// drawing the page; the page map's first page view lists the maps. A rich
// text block lays its text out on that page view's printable page.
#include <QPainter>

#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/painting/VyPainterObject.h"

namespace {

TVyPreviewBox *FirstPreviewBox(TVyBaseGIS *page)
{
    if (!page) return nullptr;
    for (int i = 0; i < page->DrawBoxes.Count(); ++i)
        if (auto *box = dynamic_cast<TVyPreviewBox *>(page->DrawBoxes.Items(i))) return box;
    return nullptr;
}

class TFrameHost : public TVyPreviewFrameHost {
public:
    TVyBaseGIS *FindGIS(void *owner, int index) override
    {
        auto *painter = static_cast<TVyPainterObject *>(owner);
        TVyPreviewBox *box = FirstPreviewBox(painter->Context().GIS);
        if (!box) return nullptr;
        TVyGISItem *item = box->GISList().GetItem(index);
        return item ? item->GIS : nullptr;
    }

    void DrawMap(void *owner, TVyBaseGIS &gis, const TVyRect &box, TVyGrapher &frameGrapher,
                 QPainter &canvas, const QRegion *clipRegion, uint8_t printMode) override
    {
        auto *outer = static_cast<TVyPainterObject *>(owner);
        QImage *bitmap = nullptr;
        TVyBaseGIS *page = outer->Context().GIS;
        if (!frameGrapher.ForPrinter && page && page->DrawBoxes.Count() > 0)
            if (auto *first = dynamic_cast<TVyPreviewBox *>(page->DrawBoxes.Items(0)))
                bitmap = first->WorkingBitmap();
        // The map stays inside its frame, whatever its entities' sizes.
        const TVyViewport &v = frameGrapher.Viewport;
        const QRect frame(QPoint(int(v.Left), int(v.Top)), QPoint(int(v.Right), int(v.Bottom)));
        canvas.save();
        canvas.setClipRect(frame, canvas.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        try {
            TVyPaintContext c;
            c.Rect = box;
            c.GIS = &gis;
            c.Canvas = &canvas;
            c.Grapher = &frameGrapher;
            c.PrintMode = printMode;
            c.Bitmap = bitmap;
            c.ClipRegion = clipRegion;
            TVyPainterObject painter;
            painter.DrawEntities(c);
        } catch (...) {
            canvas.restore();
            throw;
        }
        canvas.restore();
    }
};

class TRtfPageHost : public TVyRtfPageHost {
public:
    bool PrintablePage(void *owner, double &width, double &height) override
    {
        auto *painter = static_cast<TVyPainterObject *>(owner);
        TVyPreviewBox *box = FirstPreviewBox(painter->Context().GIS);
        if (!box) return false;
        width = box->PrintableWidth();
        height = box->PrintableHeight();
        if (width <= 0 || height <= 0) {
            // No printer answered: the page is the paper itself.
            width = box->UnitsToInches(box->GetPaperWidth());
            height = box->UnitsToInches(box->GetPaperHeight());
        }
        return width > 0 && height > 0;
    }
};

}  // namespace

void InstallPreviewFrameHost()
{
    static TFrameHost host;
    SetPreviewFrameHost(&host);
    static TRtfPageHost rtfHost;
    SetRtfPageHost(&rtfHost);
}
