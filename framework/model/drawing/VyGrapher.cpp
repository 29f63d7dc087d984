/*
 * Holds the mapping between world coordinates (Y up) and device pixels (Y down). The mapping is a
 * window box, a scale and a centre in CurrentParams, together with the device Viewport. The view
 * setters rebuild CurrentParams, save the previous view in History unless RestoringView is set,
 * and fire OnChange. The conversions read CurrentParams and Viewport, so they follow the most
 * recent setter. ZoomPrevious pops History and replays it through SetViewTo. The DPI fields,
 * filled by the constructor and SetResolutionsFromDevice, drive the point-size conversions.
 */
#include "framework/model/drawing/VyGrapher.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <cmath>
#include <limits>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyPointList.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyPrinterQueries.h"
#include "framework/model/core/VyVector.h"

namespace {

bool HaveGuiApp()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// Nearest integer, halves to even, kept inside the 32-bit range.
int32_t RoundDevice(double v)
{
    // NaN gives 0. std::nearbyint uses the current rounding mode, which by default rounds halves
    // to even (2.5 becomes 2, 3.5 becomes 4).
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

TVyRect Normalised(TVyRect r)
{
    if (r.X1 > r.X2) std::swap(r.X1, r.X2);
    if (r.Y1 > r.Y2) std::swap(r.Y1, r.Y2);
    return r;
}

}  // namespace

TVyGrapher::TVyGrapher(bool forPrinter) : ForPrinter(forPrinter ? 1 : 0)
{
    // Without a GUI application or a primary screen, the 96 defaults stay.
    if (HaveGuiApp()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            ScreenDpiX = RoundDevice(screen->logicalDotsPerInchX());
            ScreenDpiY = RoundDevice(screen->logicalDotsPerInchY());
        }
    }
    if (ForPrinter) {
        // The 300 default stays unless the printer query exists, succeeds, and reports positive
        // values for both axes.
        PrinterDpiX = PrinterDpiY = 300;
        int dpiX = 0, dpiY = 0;
        const TVyPrinterQueries *printers = PrinterQueries();
        if (printers && printers->PrinterResolution(dpiX, dpiY) && dpiX > 0 && dpiY > 0) {
            PrinterDpiX = dpiX;
            PrinterDpiY = dpiY;
        }
    }
}

TVyGrapher::~TVyGrapher() = default;

void TVyGrapher::Assign(const TVyGrapher &source)
{
    ScreenDpiX = source.ScreenDpiX;
    ScreenDpiY = source.ScreenDpiY;
    PrinterDpiX = source.PrinterDpiX;
    PrinterDpiY = source.PrinterDpiY;
    FittedParams = source.FittedParams;
    CurrentParams = source.CurrentParams;
    Viewport = source.Viewport;
    ForPrinter = source.ForPrinter;
}

void TVyGrapher::SetResolutionsFromDevice(const QPaintDevice &device)
{
    // A device that reports a non-positive resolution leaves both pairs unchanged.
    if (device.logicalDpiX() <= 0 || device.logicalDpiY() <= 0) return;
    if (ForPrinter) {
        PrinterDpiX = device.logicalDpiX();
        PrinterDpiY = device.logicalDpiY();
    } else {
        ScreenDpiX = device.logicalDpiX();
        ScreenDpiY = device.logicalDpiY();
    }
}

void TVyGrapher::Changed()
{
    if (OnChange) OnChange(this);
}

void TVyGrapher::PushView()
{
    const int depth = GlobalPreferences().ViewHistoryDepth;
    // Once the history holds depth entries, the oldest is removed before the new one is added. A
    // depth of zero or less still keeps one entry.
    if (History.Count() >= 1 && History.Count() >= depth) History.Delete(0);
    History.Add(CurrentParams);
}

// ---------------------------------------------------------------------------
// Setting the view

void TVyGrapher::SetViewport(double left, double top, double right, double bottom)
{
    Viewport.Left = left;
    Viewport.Top = top;
    Viewport.Right = right;
    Viewport.Bottom = bottom;
}

void TVyGrapher::FitWindowToRect(double x1, double x2, double y1, double y2)
{
    // The scale is the smaller of the two viewport-to-box ratios, so the whole box fits and the
    // other axis gets slack around the box centre. Example: an 800 x 600 viewport and a box of
    // 0..100 by 0..50 give sx = 8, sy = 12 and scale 8, so the window becomes X 0..100, Y
    // -12.5..62.5. A box side of zero length uses ratio 1.
    const double w = std::fabs(Viewport.Right - Viewport.Left);
    const double h = std::fabs(Viewport.Top - Viewport.Bottom);
    const double sx = x2 == x1 ? 1.0 : w / std::fabs(x2 - x1);
    const double sy = y2 == y1 ? 1.0 : h / std::fabs(y2 - y1);
    const double scale = std::min(sx, sy);
    if (scale == 0.0 || sy == 0.0 || !std::isfinite(scale)) return;
    TVyTransformParams p;
    p.Scale = scale;
    p.CentreX = (x1 + x2) / 2;
    p.CentreY = (y1 + y2) / 2;
    p.Window = {p.CentreX - w / 2 / scale, p.CentreY - h / 2 / scale, p.CentreX + w / 2 / scale,
                p.CentreY + h / 2 / scale};
    // Both the fitted and the current view are set, and no history entry is recorded.
    FittedParams = p;
    CurrentParams = p;
    Changed();
}

void TVyGrapher::SetWindow(double x1, double x2, double y1, double y2)
{
    FitWindowToRect(x1, x2, y1, y2);
    // The history is cleared after the fit, so earlier views can no longer be returned to.
    History.Clear();
}

void TVyGrapher::SetViewTo(const TVyRect &rect)
{
    TVyRect r = Normalised(rect);
    // The empty box is tested as given: normalising would turn it inside out.
    if (r == NullRect || rect == EmptyRect) r = {0.0, 0.0, 100.0, 100.0};
    const TVyRect &w = CurrentParams.Window;
    // Asking for the window already shown only fires OnChange and records nothing.
    if (r == w) {
        Changed();
        return;
    }
    const double dxR = r.X2 - r.X1, dyR = r.Y2 - r.Y1;
    const double dxW = std::fabs(w.X2 - w.X1), dyW = std::fabs(w.Y2 - w.Y1);
    // A zero-sized window, or a box that gives no finite positive factor,
    // changes nothing.
    if (dxW == 0.0 || dyW == 0.0) return;
    // f is the larger box-to-window ratio, so the box fits inside a window that keeps the current
    // aspect. The new window is centred on the box in X and aligned to its top edge in Y. Example:
    // a 100 x 50 window and a 0..20 by 0..20 box give f = 0.4, so the window becomes X -10..30, Y
    // 0..20, and Scale grows by 2.5.
    const double f = std::max(dxR / dxW, dyR / dyW);
    if (!(f > 0.0) || !std::isfinite(f) || !std::isfinite(CurrentParams.Scale / f)) return;
    if (!RestoringView) PushView();
    TVyTransformParams p = CurrentParams;
    p.Window.X1 = r.X1 - (dxW * f - dxR) / 2;
    p.Window.X2 = p.Window.X1 + dxW * f;
    p.Window.Y2 = r.Y2;
    p.Window.Y1 = p.Window.Y2 - dyW * f;
    p.CentreX = (p.Window.X1 + p.Window.X2) / 2;
    p.CentreY = (p.Window.Y1 + p.Window.Y2) / 2;
    p.Scale = CurrentParams.Scale / f;
    CurrentParams = p;
    Changed();
}

void TVyGrapher::Zoom(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor)) return;
    if (!RestoringView) PushView();
    TVyTransformParams &p = CurrentParams;
    const double oldScale = p.Scale;
    // A factor above 1 zooms out: the window grows by that factor around the unchanged centre, so
    // factor 2 turns a width of 100 into 200.
    p.Scale = oldScale / factor;
    const double halfW = (p.Window.X2 - p.Window.X1) * oldScale / p.Scale / 2;
    const double halfH = (p.Window.Y2 - p.Window.Y1) * oldScale / p.Scale / 2;
    p.Window = {p.CentreX - halfW, p.CentreY - halfH, p.CentreX + halfW, p.CentreY + halfH};
    Changed();
}

void TVyGrapher::ReCentre(double x, double y)
{
    if (!RestoringView) PushView();
    // The window size and scale are kept; only the centre moves.
    TVyTransformParams &p = CurrentParams;
    const double halfW = (p.Window.X2 - p.Window.X1) / 2;
    const double halfH = (p.Window.Y2 - p.Window.Y1) / 2;
    p.CentreX = x;
    p.CentreY = y;
    p.Window = {x - halfW, y - halfH, x + halfW, y + halfH};
    Changed();
}

void TVyGrapher::ZoomPrevious()
{
    if (History.Count() == 0) return;
    const TVyTransformParams saved = History.Items(History.Count() - 1);
    History.Delete(History.Count() - 1);
    // CurrentParams is set first, so SetViewTo normally finds the same window and only fires
    // OnChange. RestoringView stops the restored view from being pushed back onto the history.
    CurrentParams = saved;
    RestoringView = true;
    SetViewTo(saved.Window);
    RestoringView = false;
}

// ---------------------------------------------------------------------------
// Conversions

TPoint TVyGrapher::WorldToScreen(const TVyPoint &p) const
{
    const TVyTransformParams &c = CurrentParams;
    // Y is flipped: the distance below the window's top edge Y2 becomes the distance down from
    // Viewport.Top. Example: with Window.Y2 = 100, Scale 2 and Viewport.Top 0, world Y 90 maps to
    // device Y 20.
    return {RoundDevice((p.X - c.Window.X1) * c.Scale + Viewport.Left),
            RoundDevice((c.Window.Y2 - p.Y) * c.Scale + Viewport.Top)};
}

TVyPoint TVyGrapher::ScreenToWorld(const TPoint &q) const
{
    const TVyTransformParams &c = CurrentParams;
    return {(q.X - Viewport.Left) / c.Scale + c.Window.X1,
            c.Window.Y2 - (q.Y - Viewport.Top) / c.Scale};
}

TRect TVyGrapher::WorldRectToScreen(const TVyRect &rect) const
{
    const TVyRect r = Normalised(rect);
    const TPoint a = WorldToScreen({r.X1, r.Y1});
    const TPoint b = WorldToScreen({r.X2, r.Y2});
    // The world rectangle's lower edge Y1 lands at the larger device Y, so the device Top comes
    // from the Y2 corner.
    return {a.X, b.Y, b.X, a.Y};
}

TVyRect TVyGrapher::ScreenRectToWorld(const TRect &r) const
{
    const TVyPoint a = ScreenToWorld({r.Left, r.Top});
    const TVyPoint b = ScreenToWorld({r.Right, r.Bottom});
    return Normalised({a.X, a.Y, b.X, b.Y});
}

double TVyGrapher::ScreenDistToWorldX(int n) const
{
    const TVyRect &w = CurrentParams.Window;
    // The ratio is the window width over the viewport width; Scale is not used.
    return (w.X2 - w.X1) / std::fabs(Viewport.Right - Viewport.Left) * n;
}

double TVyGrapher::ScreenDistToWorldY(int n) const
{
    return ScreenFloatDistToWorldY(n);
}

double TVyGrapher::ScreenFloatDistToWorldY(double d) const
{
    const TVyRect &w = CurrentParams.Window;
    return (w.Y2 - w.Y1) / std::fabs(Viewport.Top - Viewport.Bottom) * d;
}

int TVyGrapher::WorldDistToScreenX(double d) const
{
    if (d == 0.0) return 0;
    const TVyRect &w = CurrentParams.Window;
    return RoundDevice(std::fabs(Viewport.Right - Viewport.Left) * d / (w.X2 - w.X1));
}

int TVyGrapher::WorldDistToScreenY(double d) const
{
    return RoundDevice(WorldFloatDistToScreenY(d));
}

double TVyGrapher::WorldFloatDistToScreenY(double d) const
{
    if (d == 0.0) return 0.0;
    const TVyRect &w = CurrentParams.Window;
    return std::fabs(Viewport.Top - Viewport.Bottom) * d / (w.Y2 - w.Y1);
}

double TVyGrapher::PointsToWorld(double size) const
{
    // A point is 1/72 inch, so at 96 dpi 12 points are 16 device pixels. Those pixels are then
    // turned into a world distance along Y.
    const double dpi = ForPrinter ? PrinterDpiY : ScreenDpiX;
    return ScreenFloatDistToWorldY(dpi * size / 72);
}

double TVyGrapher::WorldToPoints(double d) const
{
    const double dpi = ForPrinter ? PrinterDpiY : ScreenDpiY;
    return WorldFloatDistToScreenY(d) * 72 / dpi;
}

double TVyGrapher::SizeToWorld(double size) const
{
    // Example: 5 stays 5 world units, while -10 means 10 points.
    return size >= 0 ? size : PointsToWorld(-size);
}

double TVyGrapher::SizeToPoints(double size) const
{
    return size >= 0 ? WorldToPoints(size) : -size;
}

// ---------------------------------------------------------------------------
// Canvas state

void TVyGrapher::SaveCanvasState(const QPainter &canvas)
{
    savedPen_ = canvas.pen();
    savedBrush_ = canvas.brush();
    savedMode_ = canvas.compositionMode();
}

void TVyGrapher::RestoreCanvasState(QPainter &canvas) const
{
    canvas.setCompositionMode(savedMode_);
    canvas.setPen(savedPen_);
    canvas.setBrush(savedBrush_);
}

// ---------------------------------------------------------------------------
// Work buffers

void TVyGrapher::AllocateBuffers(int n, int m)
{
    // Any earlier buffers are freed first, and negative sizes become 0. n goes to the constructors
    // of both vectors and the point list. m sets the part list's capacity and the number of flags.
    FreeBuffers();
    n = std::max(n, 0);
    m = std::max(m, 0);
    workVector1_ = std::make_unique<TVyVector>(n);
    workVector2_ = std::make_unique<TVyVector>(n);
    workPoints_ = std::make_unique<TVyPointList>(n);
    workParts_ = std::make_unique<TVyIntegerList>();
    workParts_->SetCapacity(m);
    workFlags_.assign(size_t(m), false);
    buffersAllocated_ = true;
}

void TVyGrapher::ClearBuffers()
{
    // Empties the buffers but keeps them allocated. Does nothing before AllocateBuffers has been
    // called.
    if (!buffersAllocated_) return;
    workVector1_->Clear();
    workVector2_->Clear();
    workPoints_->Clear();
    workParts_->SetCount(0);
    std::fill(workFlags_.begin(), workFlags_.end(), false);
}

void TVyGrapher::FreeBuffers()
{
    if (!buffersAllocated_) return;
    workVector1_.reset();
    workVector2_.reset();
    workPoints_.reset();
    workParts_.reset();
    workFlags_.clear();
    buffersAllocated_ = false;
}
