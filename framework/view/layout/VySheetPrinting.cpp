/*
 * Runs one print job on a QPrinter and draws page parts at one inch per inch. A file-level flag
 * marks a running job. The constructor sets it only after the painter has begun, and the
 * destructor puts back the value it saw at construction. DrawPart builds a grapher whose window is
 * the part shifted by the printable area's offset, clips to the part, and lets TVyPainterObject
 * draw the page's entities.
 */
#include "framework/view/layout/VySheetPrinting.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/painting/VyPainterObject.h"

namespace {
// Shared by every TVyPrintJob in the program.
bool busy = false;
}  // namespace

bool TVyPrintJob::Busy()
{
    return busy;
}

TVyPrintJob::TVyPrintJob(QPrinter &printer, double firstWidth, double firstHeight,
                         bool refuseWhenBusy)
    : printer_(printer), wasBusy_(busy)
{
    // Checked before the orientation is set or the painter begins, so a refused job leaves the
    // printer as it was.
    if (busy && refuseWhenBusy) throw EVyError(SPrinterIsBusy);
    printer_.setPageOrientation(firstWidth > firstHeight ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
    // A throw here leaves the flag untouched, because it is set only afterwards and the destructor
    // does not run for a constructor that throws.
    if (!canvas_.begin(&printer_)) throw EVyError("Printing failed");
    busy = true;
}

TVyPrintJob::~TVyPrintJob()
{
    if (canvas_.isActive()) canvas_.end();
    // Restoring rather than clearing keeps an outer job marked busy when a job started without
    // refuseWhenBusy ends.
    busy = wasBusy_;
}

void TVyPrintJob::NewPage()
{
    printer_.newPage();
}

void TVyPrintJob::DrawPart(TVyBaseGIS &page, const TVyRect &part, TVySelection *selection)
{
    const TVyRect r = ReorderRect2D(part);
    if (!(r.X2 > r.X1) || !(r.Y2 > r.Y1)) return;
    // At least 1, so the inch conversions below never divide by zero.
    const int dpiX = std::max(1, printer_.logicalDpiX());
    const int dpiY = std::max(1, printer_.logicalDpiY());
    // The painter's origin is the printable area's corner; the part's
    // top-left corner lies on the paper's corner, that much up and left.
    const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const int pw = std::max(2, paint.width()), ph = std::max(2, paint.height());
    TVyGrapher g(true);
    g.PrinterDpiX = dpiX;
    g.PrinterDpiY = dpiY;
    g.SetViewport(0, 0, pw - 1, ph - 1);
    // Example at 300 dpi with paint.left() 30: the window starts 0.1 inch right of r.X1, so the
    // paper's edge sits at r.X1. The window spans (pw-1)/dpi inches over pw-1 pixels, which is one
    // inch per inch.
    const double x1 = r.X1 + double(paint.left()) / dpiX;
    const double y2 = r.Y2 - double(paint.top()) / dpiY;
    g.SetWindow(x1, x1 + double(pw - 1) / dpiX, y2 - double(ph - 1) / dpiY, y2);
    // Nothing of the neighbouring parts: only this part, and only what the
    // printer can print.
    const TRect d = g.WorldRectToScreen(r);
    // The screen corners can come back in either order, so they are normalised before building the
    // clip.
    const QRect partBox(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                        QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
    canvas_.save();
    canvas_.setClipRect(partBox.intersected(QRect(0, 0, pw, ph)));
    try {
        TVyPaintContext c;
        c.Rect = IntersectRect2D(r, g.Window());
        c.GIS = &page;
        c.Canvas = &canvas_;
        c.Grapher = &g;
        c.Selection = selection;
        // NullRect means the part and the printable window do not overlap.
        if (!(c.Rect == NullRect)) {
            TVyPainterObject painter;
            painter.DrawEntities(c);
        }
    } catch (...) {
        // Restores the clip even when drawing throws, then rethrows.
        canvas_.restore();
        throw;
    }
    canvas_.restore();
}
