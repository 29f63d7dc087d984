/*
 * Shows one printer page of a TVyPreviewBox at a time and prints its pages. The box owns an empty
 * TVyCAD as its map, and RegenRect paints the shadow, the paper and the printable outline into the
 * bitmap, then draws the preview box's page map clipped to the printable area. page_ indexes the
 * preview box's pages: SetDrawBox resets it to 0, and GotoPage, ZoomToCurrentPage and FitPaper
 * zoom onto the sheet that CurrentSheet derives from it.
 */
#include "framework/view/layout/VyActualPreviewBox.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/view/actions/VyViewAction.h"
#include "framework/view/layout/VySheetPrinting.h"

TVyActualPreviewBox::TVyActualPreviewBox(QWidget *parent)
    : TVyBaseDrawBox(parent), ownMap_(new TVyCAD)
{
    skipDirectPaint_ = true;
    // An empty map of its own: the view paints the box's page map itself.
    SetGIS(ownMap_.get());
}

TVyActualPreviewBox::~TVyActualPreviewBox()
{
    // destroying_ makes RegenRect return at once while the action, the painter and the map are
    // torn down.
    destroying_ = true;
    SetAction(nullptr);
    StopPainter();
    SetGIS(nullptr);
}

void TVyActualPreviewBox::SetDrawBox(TVyPreviewBox *box)
{
    // The painter is stopped before box_ changes, and the page index starts again at 0.
    StopPainter();
    box_ = box;
    page_ = 0;
}

TVyRect TVyActualPreviewBox::CurrentSheet() const
{
    if (!box_) return NullRect;
    const TVyRect r = box_->GetPageRect(page_);
    // A null page rectangle is passed on as it is. Otherwise the margins are added: page
    // (0,0)-(200,280) with left, bottom, right and top margins of 10 gives (-10,-10)-(210,290).
    if (r == NullRect) return r;
    return {r.X1 - box_->LeftMargin(), r.Y1 - box_->BottomMargin(), r.X2 + box_->RightMargin(),
            r.Y2 + box_->TopMargin()};
}

void TVyActualPreviewBox::GotoPage(int index)
{
    if (!box_ || index < 0 || index >= PageCount()) return;
    page_ = index;
    ZoomToCurrentPage();
}

void TVyActualPreviewBox::ZoomToCurrentPage()
{
    if (!box_) return;
    const TVyRect s = CurrentSheet();
    if (s == NullRect) return;
    // When the window already equals the sheet, the view is only repainted. Otherwise a sheet 500
    // units wide gets 10 units of space on each side (500/50).
    if (!(VisibleWindow() == s)) {
        const double mx = (s.X2 - s.X1) / 50, my = (s.Y2 - s.Y1) / 50;
        SetViewTo({s.X1 - mx, s.Y1 - my, s.X2 + mx, s.Y2 + my});
    } else {
        Repaint();
    }
}

void TVyActualPreviewBox::FitPaper()
{
    if (!box_) return;
    const TVyRect s = CurrentSheet();
    if (s == NullRect) return;
    // Here the margin comes from the paper size (printable size plus margins) rather than from the
    // sheet.
    const double paperW = box_->PrintableWidth() + box_->LeftMargin() + box_->RightMargin();
    const double paperH = box_->PrintableHeight() + box_->TopMargin() + box_->BottomMargin();
    const double mx = paperW / 50, my = paperH / 50;
    SetViewTo({s.X1 - mx, s.Y1 - my, s.X2 + mx, s.Y2 + my});
}

QRect TVyActualPreviewBox::DeviceBox(const TVyRect &r)
{
    // The screen rectangle's corners may come back swapped, so they are sorted to give a QRect
    // with a positive width and height.
    const TRect d = Grapher().WorldRectToScreen(r);
    return QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                 QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
}

void TVyActualPreviewBox::RegenRect(const TVyRect &rect)
{
    // Nothing is regenerated while updates are locked or during destruction; the request is
    // clipped to the visible window first.
    if (UpdateLocked() || destroying_) return;
    const TVyRect r = IntersectRect2D(ReorderRect2D(rect), VisibleWindow());
    if (r == NullRect) return;
    TVyBaseDrawBox::RegenRect(r);
    if (!box_) return;
    const TVyRect sheet = CurrentSheet();
    // A sheet with no width or no height gets only the base regeneration.
    if (sheet == NullRect || !(sheet.X2 - sheet.X1 > 0) || sheet.Y2 == sheet.Y1) return;
    const TVyRect printable = box_->GetPageRect(page_);
    const QRect sheetBox = DeviceBox(sheet);
    const QRect printableBox = DeviceBox(printable);
    {
        // The frame is drawn straight into the bitmap, clipped to the regenerated area grown by
        // one column and one row.
        QPainter canvas(&MutableBitmap());
        canvas.setClipRect(DeviceBox(r).adjusted(0, 0, 1, 1));
        // Windows rectangles cover columns Left..Right-1.
        const QRect shadow = sheetBox.translated(4, 4).adjusted(0, 0, -1, -1);
        canvas.setPen(QPen(VyToQColor(box_->ShadowPen().Color), 2));
        canvas.setBrush(VyToQColor(box_->ShadowBrush().Color));
        canvas.drawRect(shadow);
        canvas.setPen(box_->PaperPen().Solid ? QPen(VyToQColor(box_->PaperPen().Color), 0)
                                             : QPen(Qt::NoPen));
        canvas.setBrush(box_->PaperBrush().Solid ? QBrush(VyToQColor(box_->PaperBrush().Color))
                                                 : QBrush());
        canvas.drawRect(sheetBox.adjusted(0, 0, -1, -1));
        canvas.setPen(QPen(VyToQColor(clSilver), 0));
        canvas.setBrush(Qt::NoBrush);
        // The printable outline is moved out by one pixel at the left and the top.
        canvas.drawRect(printableBox.adjusted(-1, -1, 0, 0));
    }
    // Only the part of the sheet inside the regenerated area is drawn from the page map, with its
    // selection, clipped to both the printable box and the regenerated area.
    const TVyRect drawn = IntersectRect2D(sheet, r);
    if (drawn == NullRect) return;
    TVyPaintContext c;
    c.Rect = drawn;
    c.GIS = &box_->PageMap();
    c.Selection = &box_->Selection();
    StartDrawing(c, QRegion(printableBox.adjusted(0, 0, 1, 1)) &
                        QRegion(DeviceBox(r).adjusted(0, 0, 1, 1)));
}

void TVyActualPreviewBox::PrintAll(QPrinter &printer)
{
    // Nothing is printed without a box, while a print job is busy, or when there are no pages. The
    // job is sized from page 0, the loop stops at the first page with zero width or height, and a
    // new printer page starts between pages but not after the last.
    if (!box_ || TVyPrintJob::Busy()) return;
    const int count = box_->PageCount();
    if (count <= 0) return;
    const TVyRect first = box_->GetPageRect(0);
    TVyPrintJob job(printer, first.X2 - first.X1, first.Y2 - first.Y1);
    for (int i = 0; i < count; ++i) {
        const TVyRect r = box_->GetPageRect(i);
        if (r.X2 - r.X1 == 0 || r.Y2 - r.Y1 == 0) break;
        job.DrawPart(box_->PageMap(), r, &box_->Selection());
        if (i < count - 1) job.NewPage();
    }
}

void TVyActualPreviewBox::PrintCurrentPage(QPrinter &printer)
{
    if (!box_) return;
    const TVyRect r = box_->GetPageRect(page_);
    // The job is sized from the current page, with false passed as given; a page with zero width
    // or height is not drawn.
    TVyPrintJob job(printer, r.X2 - r.X1, r.Y2 - r.Y1, false);
    if (r.X2 - r.X1 != 0 && r.Y2 - r.Y1 != 0) job.DrawPart(box_->PageMap(), r, &box_->Selection());
}
