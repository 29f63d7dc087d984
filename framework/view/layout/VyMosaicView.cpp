/*
 * A draw box for the mosaic window that shows the map referred to by the first map frame of a
 * parent page view. PreviewGIS looks that frame up on every call, and BindMap switches the view's
 * map when it differs; RegenRect binds it before each drawing. ShiftedMapWindow refits a frame's
 * map window to its plotted box and yields the neighbouring tiles, while MoveTile and StoreFrame
 * write the frame back into the parent's page map. EnterDrawing and LeaveDrawing swap a preference
 * for the length of a drawing and are used as a pair.
 */
#include "framework/view/layout/VyMosaicView.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/view/actions/VyViewAction.h"
#include "framework/view/layout/VyFirstMapFrame.h"

TVyMosaicView::TVyMosaicView(QWidget *parent) : TVyBaseDrawBox(parent)
{
    zoomMargin_ = false;
    skipDirectPaint_ = true;
    SetScrollBars(ssNone);
}

TVyMosaicView::~TVyMosaicView()
{
    SetAction(nullptr);
    StopPainter();
    SetGIS(nullptr);
}

void TVyMosaicView::SetParentView(TVyPreviewBox *view)
{
    parent_ = view;
    if (view) {
        SetScrollBars(ssNone);
        unsetCursor();
    }
    BindMap();
    // The view zooms to the map's extent only once a map is bound.
    if (GIS()) ZoomToExtension();
}

void TVyMosaicView::BindMap()
{
    TVyBaseGIS *gis = PreviewGIS();
    // SetGIS is called only when the frame's map differs from the one already bound.
    if (gis != GIS()) SetGIS(gis);
}

std::unique_ptr<TVyPreviewEntity> TVyMosaicView::FindPreviewEntity(int32_t &recno)
{
    recno = 0;
    if (!parent_) return nullptr;
    return VyFirstMapFrame(*parent_, &recno);
}

TVyBaseGIS *TVyMosaicView::PreviewGIS()
{
    if (!parent_) return nullptr;
    int32_t recno = 0;
    std::unique_ptr<TVyPreviewEntity> frame = FindPreviewEntity(recno);
    if (!frame) return nullptr;
    // The frame's GISIndex selects the map in the parent's GIS list; an index outside the list
    // gives no map.
    TVyGISItem *item = parent_->GISList().GetItem(frame->GISIndex());
    return item ? item->GIS : nullptr;
}

TVyRect TVyMosaicView::ShiftedMapWindow(TVyPreviewEntity &frame, int direction)
{
    const TVyVector &corners = frame.Points();
    // With fewer than two corner points, the current window is returned and the frame is left
    // unchanged.
    if (corners.Count() < 2) return frame.MapWindow();
    const TVyRect box = ReorderRect2D({corners.GetPoint(0).X, corners.GetPoint(0).Y,
                                       corners.GetPoint(1).X, corners.GetPoint(1).Y});
    // The ratio is DrawingUnits / PlottedUnits, or 0 when PlottedUnits is 0. With r = 10 and a
    // plotted box 20 by 15, the window becomes 200 wide and 150 high, anchored at the old window's
    // top-left corner.
    const double r = frame.PlottedUnits() != 0 ? frame.DrawingUnits() / frame.PlottedUnits() : 0;
    const TVyRect old = ReorderRect2D(frame.MapWindow());
    const double w = r * (box.X2 - box.X1), h = r * (box.Y2 - box.Y1);
    const TVyRect win{old.X1, old.Y2 - h, old.X1 + w, old.Y2};
    // The frame keeps the refitted, unshifted window; direction changes only what is returned, so
    // tsLeft in the example above gives the window moved 200 to the left.
    frame.SetMapWindow(win);
    switch (direction) {
    case tsLeft: return {win.X1 - w, win.Y1, win.X2 - w, win.Y2};
    case tsRight: return {win.X1 + w, win.Y1, win.X2 + w, win.Y2};
    case tsUp: return {win.X1, win.Y1 + h, win.X2, win.Y2 + h};
    case tsDown: return {win.X1, win.Y1 - h, win.X2, win.Y2 - h};
    default: return win;
    }
}

void TVyMosaicView::StoreFrame(int32_t recno, TVyPreviewEntity &frame)
{
    if (!parent_) return;
    TVyBaseLayers *layers = parent_->PageMap().Layers();
    // The layer is chosen the same way VyFirstMapFrame chooses it, so recno refers to the layer
    // the frame was found in.
    TVyBaseLayer *layer = layers ? layers->LayerByName(QStringLiteral("A0")) : nullptr;
    if (!layer && layers && layers->Count() > 0) layer = layers->Items(0);
    if (!layer) return;
    // The frame replaces record recno, and then both the parent page view and this view are
    // repainted.
    layer->UpdateEntity(recno, &frame, nullptr);
    parent_->Repaint();
    update();
}

void TVyMosaicView::MoveTile(int direction)
{
    int32_t recno = 0;
    std::unique_ptr<TVyPreviewEntity> frame = FindPreviewEntity(recno);
    // Nothing moves when the frame's map index lies outside the parent's GIS list.
    if (!frame || !parent_->GISList().GetItem(frame->GISIndex())) return;
    frame->SetMapWindow(ShiftedMapWindow(*frame, direction));
    StoreFrame(recno, *frame);
}

void TVyMosaicView::MarkPrinted()
{
    int32_t recno = 0;
    std::unique_ptr<TVyPreviewEntity> frame = FindPreviewEntity(recno);
    if (!frame) return;
    // The printed tile recorded is the frame's current refitted window.
    printed_.push_back(ShiftedMapWindow(*frame, tsNone));
    PaintNow();
}

void TVyMosaicView::ResetPrinted()
{
    printed_.clear();
    PaintNow();
}

void TVyMosaicView::RegenRect(const TVyRect &rect)
{
    const TVyRect r = IntersectRect2D(ReorderRect2D(rect), VisibleWindow());
    if (r == NullRect) return;
    TVyBaseDrawBox::RegenRect(r);
    // The map is bound again on every regeneration, so the view follows a frame that now points at
    // another map.
    BindMap();
    if (!GIS()) return;
    TVyPaintContext c;
    c.Rect = r;
    c.GIS = GIS();
    c.Selection = &Selection();
    StartDrawing(c, QRegion());
}

void TVyMosaicView::EnterDrawing()
{
    TVyPreferences &prefs = GlobalPreferences();
    // The current minimum-visible permille is saved and replaced with the overview value while
    // this view draws; LeaveDrawing puts the saved value back.
    savedMinVisible_ = prefs.MinVisiblePermille;
    prefs.MinVisiblePermille = prefs.OverviewMinVisiblePermille;
}

void TVyMosaicView::LeaveDrawing()
{
    GlobalPreferences().MinVisiblePermille = savedMinVisible_;
}
