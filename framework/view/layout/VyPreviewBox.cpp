/*
 * Implements the page-layout view. Paper size comes either from the printer or from a named custom
 * paper, and the paper, shadow and margin shapes are built in inch coordinates. RegenRect cuts a
 * dirty world rectangle to the visible window, paints the paper and its grid into the bitmap, and
 * then passes the same rectangle and clip to StartDrawing so the page map's entities are drawn
 * over them. Map frames are added to the page map's current layer. Printing and page tiling derive
 * from the printer paper and the margins.
 */
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/layout/VySheetPrinting.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/view/actions/VyViewAction.h"
#include "framework/view/painting/VyPainterObject.h"

// Defined in the frame-host source; it registers the static hosts through which map frames find
// their maps and rich text finds its printable page.
void InstallPreviewFrameHost();  // VyPreviewFrameHost.cpp

namespace {
// Number of pages of length over a printable part: the truncated quotient,
// plus one when it is not whole.
int PagesFor(double length, double printable)
{
    // A zero, negative or NaN printable length gives no pages rather than dividing by zero.
    if (!(printable > 0)) return 0;
    // Example: length 17 over printable 8 gives q = 2.125 and t = 2, so 3 pages; length 16 gives
    // exactly 2.
    const double q = length / printable;
    if (!std::isfinite(q) || q <= 0) return 0;
    const double t = std::trunc(q);
    return int(t) + (q != t ? 1 : 0);
}
}  // namespace

TVyPreviewBox::TVyPreviewBox(QWidget *parent) : TVyBaseDrawBox(parent), page_(new TVyCAD)
{
    // The hosts are installed before any frame can draw; each call sets the same static objects
    // again.
    InstallPreviewFrameHost();
    skipDirectPaint_ = true;
    GridInfo.SetGridOffset({0, 0});
    GridInfo.DrawAsCross = false;
    GridInfo.ShowGrid = true;
    GridInfo.SnapToGrid = true;
    // Units go first so the grid step is set. The printer paper must be read before ResetLayout,
    // whose UpdatePaperShapes needs the paper width and height.
    SetPaperUnits(suInches);
    UpdatePrinterPaper();
    SetGIS(page_.get());
    ResetLayout();
}

TVyPreviewBox::~TVyPreviewBox()
{
    // The action may refer to the page map (its hourglass switch): it goes
    // before the map does.
    SetAction(nullptr);
    // Painting stops before the page map is detached, so no paint pass still reads it.
    StopPainter();
    SetGIS(nullptr);
}

// ---------------------------------------------------------------- paper

double TVyPreviewBox::GetPaperWidth() const
{
    // A paper named Printer, in any letter case, uses the printer's sheet; any other name uses the
    // custom size that ReadPrinterPaper resolved.
    return paperSize_.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0 ? printerWidth_
                                                                                  : customWidth_;
}

double TVyPreviewBox::GetPaperHeight() const
{
    return paperSize_.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0 ? printerHeight_
                                                                                  : customHeight_;
}

void TVyPreviewBox::SetPaperWidth(double value)
{
    // Negative sizes are stored as their magnitude, so -8.5 sets 8.5.
    customWidth_ = std::fabs(value);
}

void TVyPreviewBox::SetPaperHeight(double value)
{
    customHeight_ = std::fabs(value);
}

void TVyPreviewBox::SetOrientation(TVyPaperOrientation value)
{
    // With the printer paper the call is ignored. A real change swaps the custom width and height,
    // so 8.27 x 11.69 becomes 11.69 x 8.27.
    if (paperSize_.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0) return;
    if (value == orientation_) return;
    orientation_ = value;
    std::swap(customWidth_, customHeight_);
}

void TVyPreviewBox::SetPaperUnits(TVyScaleUnits value)
{
    paperUnits_ = value;
    // Grid step and snap by unit: inches use 0.25 and 0.0625, millimetres 5 and 1, and any other
    // unit 0.2 for both.
    const double step = value == suInches ? 0.25 : value == suMms ? 5 : 0.2;
    const double snap = value == suInches ? 0.0625 : value == suMms ? 1 : 0.2;
    GridInfo.SetGrid({step, step});
    GridInfo.SetGridSnap({snap, snap});
}

void TVyPreviewBox::SetShowShadow(bool value)
{
    showShadow_ = value;
    Repaint();
}

double TVyPreviewBox::PrintableWidth() const
{
    // The printer's paper less the left and right margins, whatever custom size is set; margins_
    // is ordered left, top, right, bottom.
    return printerWidth_ - margins_[0] - margins_[2];
}

double TVyPreviewBox::PrintableHeight() const
{
    return printerHeight_ - margins_[1] - margins_[3];
}

double TVyPreviewBox::UnitsToInches(double x) const
{
    // Millimetres divide by 25.4 and centimetres by 2.54; any other unit passes through, so 254 mm
    // gives 10.
    return paperUnits_ == suMms ? x / 25.4 : paperUnits_ == suCms ? x / 2.54 : x;
}

double TVyPreviewBox::InchesToUnits(double x) const
{
    return paperUnits_ == suMms ? x * 25.4 : paperUnits_ == suCms ? x * 2.54 : x;
}

void TVyPreviewBox::UpdatePrinterPaper()
{
    // With no installed printer the stored printer size is kept, or it becomes A4 when it is not
    // positive.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ReadPrinterPaper(nullptr);
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    ReadPrinterPaper(&printer);
}

void TVyPreviewBox::UpdatePrinterPaper(QPrinter &printer)
{
    ReadPrinterPaper(&printer);
}

void TVyPreviewBox::ReadPrinterPaper(QPrinter *printer)
{
    if (printer) {
        // The full paper rectangle in inches. Margins are reset to zero, so the printable size
        // equals the full sheet.
        const QRectF full = printer->pageLayout().fullRect(QPageLayout::Inch);
        margins_[0] = margins_[1] = margins_[2] = margins_[3] = 0;
        printerWidth_ = full.width();
        printerHeight_ = full.height();
        // With proportional margins, all four take the largest of them.
        if (ProportionalMargins) {
            const double m = *std::max_element(std::begin(margins_), std::end(margins_));
            std::fill(std::begin(margins_), std::end(margins_), m);
        }
    }
    // Without a printer (or with one that reports no paper) the sheet is
    // an A4 paper, never a paper of no size.
    if (!(printerWidth_ > 0) || !(printerHeight_ > 0)) {
        // A4 comes from the custom paper list when it is listed there; otherwise fixed inch sizes
        // are used.
        const TVyCustomPaperItem *a4 = papers_.Find(QStringLiteral("A4"));
        printerWidth_ = a4 ? double(a4->WidthInches) : 8.27;
        printerHeight_ = a4 ? double(a4->HeightInches) : 11.69;
    }
    // The custom size follows the named paper only when the name is listed and is not Printer. An
    // unknown name copies the printer paper.
    const TVyCustomPaperItem *row = papers_.Find(paperSize_);
    if (paperSize_.compare(QLatin1String("Printer"), Qt::CaseInsensitive) != 0 && row) {
        customWidth_ = double(row->WidthInches);
        customHeight_ = double(row->HeightInches);
    } else {
        customWidth_ = printerWidth_;
        customHeight_ = printerHeight_;
    }
}

void TVyPreviewBox::UpdatePaperShapes()
{
    // Page Y is negative downward, so the paper spans X 0..w and Y -h..0. The shadow is the paper
    // shifted right and down by 1.5% of the width, e.g. 0.1275 inch for paper 8.5 wide.
    const double w = GetPaperWidth(), h = GetPaperHeight();
    const double l = margins_[0], t = margins_[1], r = margins_[2], b = margins_[3];
    paperRect_ = {0, -h, w, 0};
    const double d = 0.015 * w;
    shadowRect_ = {d, -h - d, w + d, -d};
    // Left and right verticals, then top and bottom horizontals; each line is bounded by the other
    // margins.
    marginLines_[0] = {l, -t, l, -(h - b)};
    marginLines_[1] = {w - r, -t, w - r, -(h - b)};
    marginLines_[2] = {l, -t, w - r, -t};
    marginLines_[3] = {l, -(h - b), w - r, -(h - b)};
}

void TVyPreviewBox::ResetLayout()
{
    // The page map is switched off and on again before the memory layer A0 is created and made
    // current. A negative index means no layer was created, and nothing is opened.
    UpdatePaperShapes();
    StopPainter();
    page_->SetActive(false);
    page_->SetActive(true);
    const int index = page_->MapLayers()->CreateLayerObject(QStringLiteral("A0"), lkMemory);
    if (index >= 0) page_->Layers()->Items(index)->DoOpen();
    page_->SetCurrentLayerByName(QStringLiteral("A0"));
    // Every view of the page map, and then this view, clears its view history; the selection is
    // emptied.
    for (int i = 0; i < page_->DrawBoxes.Count(); ++i)
        page_->DrawBoxes.Items(i)->ClearViewHistory();
    ClearViewHistory();
    Selection().Clear();
}

void TVyPreviewBox::ZoomToPaper()
{
    const double w = GetPaperWidth(), h = GetPaperHeight();
    const TVyRect paper{0, -h, w, 0};
    // When the view is not exactly the paper, it zooms to the paper plus a 2.5% border on each
    // side, e.g. 0.2125 x 0.29 inch for 8.5 x 11.6.
    if (!(VisibleWindow() == paper)) {
        const double mx = w / 40, my = h / 40;
        SetViewTo({-mx, -h - my, w + mx, my});
    }
    // fittedWidth_ records this width as 100% zoom for GetRulerIntervals.
    fittedWidth_ = VisibleWindow().X2 - VisibleWindow().X1;
    Repaint();
}

void TVyPreviewBox::GetRulerIntervals(double &minor, double &major) const
{
    const TVyRect v = VisibleWindow();
    const double vw = v.X2 - v.X1;
    // Zoom percent relative to the fitted width: a visible width half the fitted one gives z =
    // 200. An empty view counts as 100.
    const int z = vw > 0 ? int(std::lround(fittedWidth_ / vw * 100)) : 100;
    double mi, ma;
    // Spacings are chosen in paper units and returned in inches. In millimetres at z = 40 they are
    // 10 and 50 mm, about 0.394 and 1.969 inch.
    if (paperUnits_ == suMms) {
        if (z < 25)
            mi = 10, ma = 100;
        else if (z < 50)
            mi = 10, ma = 50;
        else if (z <= 100)
            mi = 2, ma = 20;
        else
            mi = 1, ma = 10;
    } else if (paperUnits_ == suCms) {
        if (z < 25)
            mi = 1, ma = 10;
        else if (z < 50)
            mi = 1, ma = 5;
        else if (z <= 100)
            mi = 0.2, ma = 2;
        else
            mi = 0.1, ma = 1;
    } else {
        // For inches the second boundary is 32%, not 50%.
        if (z < 25)
            mi = 0.5, ma = 4;
        else if (z <= 32)
            mi = 0.5, ma = 2;
        else if (z <= 100)
            mi = 0.125, ma = 1;
        else
            mi = 0.0625, ma = 1;
    }
    minor = UnitsToInches(mi);
    major = UnitsToInches(ma);
}

// ---------------------------------------------------------------- frames

void TVyPreviewBox::AddMapPreview(int index, bool centred, double left, double top, double width,
                                  double height, double paperLength, double mapLength, double cx,
                                  double cy)
{
    // The index must name a map in GISList; any other value raises an error before a frame is
    // built.
    if (index < 0 || index >= gisList_.Count()) throw EVyError(SWrongDrawBoxIndex);
    // ratio is map units per paper unit, and the map window is the frame size times it. Paper 1 to
    // map 1000 on a 4 x 3 frame gives a 4000 x 3000 window, either centred on (cx, cy) or with
    // (cx, cy) as its top-left corner.
    const double ratio = mapLength / paperLength;
    const double a = ratio * width, b = ratio * height;
    TVyRect w;
    if (centred)
        w = {cx - a / 2, cy - b / 2, cx + a / 2, cy + b / 2};
    else
        w = {cx, cy - b, cx + a, cy};
    // The frame runs from (left, top) down to (left + width, top - height), because page Y
    // decreases downward.
    TVyPreviewEntity frame({left, top}, {left + width, top - height}, 0, index);
    frame.SetPaperUnits(uint8_t(paperUnits_));
    frame.SetPlottedUnits(paperLength);
    frame.SetDrawingUnits(mapLength);
    frame.SetMapWindow(w);
    // The frame goes to the current layer, which ResetLayout sets to A0. Without a current layer
    // an error is raised.
    TVyBaseLayer *layer = page_->CurrentLayer();
    if (!layer) throw EVyError(SLayerNameNotFound);
    layer->AddEntity(&frame);
    RepaintRect(frame.Extent());
}

// ---------------------------------------------------------------- pages

int TVyPreviewBox::PagesAcross() const
{
    // The custom paper width inside the margins, divided by the printer's printable width and
    // rounded up; 17 over 8 gives 3 pages.
    return PagesFor(customWidth_ - margins_[0] - margins_[2], PrintableWidth());
}

int TVyPreviewBox::PagesDown() const
{
    return PagesFor(customHeight_ - margins_[1] - margins_[3], PrintableHeight());
}

TVyRect TVyPreviewBox::GetPageRect(int index) const
{
    const int across = PagesAcross();
    // Out-of-range indices, or a layout with no pages across, give NullRect.
    if (index < 0 || index >= PageCount() || across <= 0) return NullRect;
    // Pages are numbered row by row from the top left. With 3 across, index 4 is row 1, column 1,
    // spanning X from l + pw to l + 2pw and Y from -t - 2ph to -t - ph.
    const int r = index / across, c = index % across;
    const double pw = PrintableWidth(), ph = PrintableHeight();
    const double l = margins_[0], t = margins_[1];
    return {l + c * pw, -t - (r + 1) * ph, l + (c + 1) * pw, -t - r * ph};
}

// ---------------------------------------------------------------- drawing

QRect TVyPreviewBox::DeviceBox(const TVyRect &r)
{
    // World Y runs up and screen Y runs down, so the corners are reordered into a normalized
    // QRect.
    const TRect d = Grapher().WorldRectToScreen(r);
    return QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                 QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
}

void TVyPreviewBox::RegenRect(const TVyRect &rect)
{
    // A client area of 3 pixels or less in either direction is not painted.
    if (ClientWidth() <= 3 || ClientHeight() <= 3) return;
    const TVyRect v = VisibleWindow();
    // The dirty rectangle is normalized and cut to the visible window; when nothing remains,
    // nothing is drawn.
    TVyRect r = IntersectRect2D(ReorderRect2D(rect), v);
    if (r == NullRect) return;
    TVyBaseDrawBox::RegenRect(r);
    // The clip grows by one pixel right and down so the box's last column and row are included.
    QRegion clip(DeviceBox(r).adjusted(0, 0, 1, 1));
    {
        // The painter is scoped so it ends before the entities draw into the same bitmap.
        QPainter canvas(&MutableBitmap());
        canvas.setClipRegion(clip);
        DrawPaper(canvas, r);
    }
    // The page map's entities are drawn over the paper within the same clip.
    TVyPaintContext c;
    c.Rect = r;
    c.GIS = page_.get();
    c.Selection = &Selection();
    StartDrawing(c, clip);
}

void TVyPreviewBox::DrawPaper(QPainter &canvas, const TVyRect &window)
{
    // A shape is drawn only when it overlaps the window and covers at least one device pixel.
    auto meets = [&](const TVyRect &b) {
        return b.X1 <= window.X2 && window.X1 <= b.X2 && b.Y1 <= window.Y2 && window.Y1 <= b.Y2;
    };
    auto bigEnough = [&](const TVyRect &b) {
        const QRect d = DeviceBox(b);
        return d.width() >= 1 && d.height() >= 1;
    };
    auto drawBox = [&](const TVyRect &b, const TVyLayoutPen &pen, const TVyLayoutBrush *brush) {
        canvas.setPen(pen.Solid ? QPen(VyToQColor(pen.Color), 0) : QPen(Qt::NoPen));
        canvas.setBrush(brush && brush->Solid ? QBrush(VyToQColor(brush->Color)) : QBrush());
        const QRect d = DeviceBox(b);
        // Windows rectangles cover columns Left..Right-1.
        canvas.drawRect(d.adjusted(0, 0, -1, -1));
    };
    // Order of drawing: shadow, filled paper, grid, the paper outline again, then the margin
    // lines.
    if (showShadow_ && meets(shadowRect_) && bigEnough(shadowRect_))
        drawBox(shadowRect_, shadowPen_, &shadowBrush_);
    if (!meets(paperRect_) || !bigEnough(paperRect_)) return;
    drawBox(paperRect_, paperPen_, &paperBrush_);
    // drawingGrid_ lets DrawGrid paint only during this step, and it is cleared even when the grid
    // throws.
    drawingGrid_ = true;
    try {
        DrawGrid(window, &canvas);
    } catch (...) {
        drawingGrid_ = false;
        throw;
    }
    drawingGrid_ = false;
    // The outline is redrawn without fill so that grid lines do not cross it.
    drawBox(paperRect_, paperPen_, nullptr);
    if (!ShowPrinterMargins) return;
    canvas.setPen(QPen(VyToQColor(clBtnShadow), 0));
    for (const TVyRect &m : marginLines_) {
        const TPoint a = Grapher().WorldToScreen({m.X1, m.Y1});
        const TPoint b = Grapher().WorldToScreen({m.X2, m.Y2});
        canvas.drawLine(a.X, a.Y, b.X, b.Y);
    }
}

void TVyPreviewBox::DrawGrid(const TVyRect &window, QPainter *canvas)
{
    // The view draws its grid over every paint; the page grid lies under
    // the sheet's contents, so it is drawn only with the paper.
    if (!drawingGrid_ || !canvas || !GridInfo.ShowGrid) return;
    const double sx = GridInfo.Grid().X, sy = GridInfo.Grid().Y;
    // Zero, negative or non-finite spacing draws nothing.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    TVyGrapher &g = Grapher();
    // Lines closer than 8 pixels apart are skipped and OnGridError is told instead; a 0.25 inch
    // grid needs at least 32 pixels per inch.
    if (sx * g.CurrentParams.Scale < 8 || sy * g.CurrentParams.Scale < 8) {
        if (OnGridError) OnGridError(this);
        return;
    }
    double ox = GridInfo.GridOffset().X, oy = GridInfo.GridOffset().Y;
    // An offset larger than the spacing is dropped.
    if (ox > sx) ox = 0;
    if (oy > sy) oy = 0;
    // The grid is bounded by the custom paper size.
    const double pw = customWidth_, ph = customHeight_;
    // The three dash patterns the successive lines cycle through.
    static const QList<qreal> dashes[3] = {{3, 2}, {2, 2}, {1, 1}};
    QPen pen(VyToQColor(GridInfo.GridColor), 1);
    pen.setCapStyle(Qt::FlatCap);
    int n = 0;
    auto line = [&](double x1, double y1, double x2, double y2) {
        // Successive lines cycle through the three dash patterns, across both loops.
        pen.setDashPattern(dashes[n++ % 3]);
        canvas->setPen(pen);
        const TPoint a = g.WorldToScreen({x1, y1}), b = g.WorldToScreen({x2, y2});
        canvas->drawLine(a.X, a.Y, b.X, b.Y);
    };
    canvas->save();
    // Vertical lines run from the higher of the window bottom and the paper bottom up to the lower
    // of the window top and 0.
    const double top = std::min(window.Y2, 0.0), bottom = std::max(window.Y1, -ph);
    const double xEnd = std::min(window.X2, pw);
    // Start at the grid multiple at or before the window's left edge (truncated toward zero). A
    // first line left of the paper moves to 0. The loop ends at the right edge or after 100000
    // lines.
    const double k0 = std::trunc(window.X1 / sx);
    for (double k = k0; k - k0 < 1e5; ++k) {
        double x = k * sx + ox;
        if (k == k0 && x < 0) x = 0;
        if (!(x < xEnd)) break;
        line(x, bottom, x, top);
    }
    const double left = std::max(window.X1, 0.0), right = std::min(window.X2, pw);
    // Horizontal lines start from the window bottom, with the first one lifted to -ph when it is
    // below the paper, and stop at the top.
    const double j0 = std::trunc(window.Y1 / sy);
    for (double j = j0; j - j0 < 1e5; ++j) {
        double y = j * sy + oy;
        if (j == j0 && y < -ph) y = -ph;
        if (!(y < top)) break;
        line(left, y, right, y);
    }
    canvas->restore();
}

// ---------------------------------------------------------------- printing

void TVyPreviewBox::Print(QPrinter &printer)
{
    // The whole paper rectangle is printed as one part of a job sized to the paper.
    const double w = GetPaperWidth(), h = GetPaperHeight();
    TVyPrintJob job(printer, w, h);
    job.DrawPart(*page_, {0, -h, w, 0}, &Selection());
}
