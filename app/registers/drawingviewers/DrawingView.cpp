/*
 * Shows one CAD drawing in a widget that can zoom and pan, and prints it. SetDrawing resets the
 * scale, the offset and the fit rectangle. RectAt and FitArea turn scale and offset into device
 * edges, and ShownRect adds centring while a fit is pending. Every zoom or press first calls
 * EndFitPending, which folds that centring into the offset so that the view does not jump. The
 * mouse handlers share the drag state with paintEvent, which redraws the back buffer only when no
 * drag is in progress.
 */
#include "app/registers/drawingviewers/DrawingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "framework/storage/cad/VyDxfObject.h"

namespace {

// Nearest integer, halves to even; far values are held well inside int,
// so a long wheel zoom never overflows a coordinate or an offset.
constexpr double kFar = 5e8;

// The fitted drawing keeps a fortieth of the area's smaller side clear on
// every side (at least two pixels), so its outermost lines show inside.
constexpr int kMarginPart = 40;
constexpr int kMinMargin = 2;

// A NaN gives 0. With ties to even, 2.5 rounds to 2 and 3.5 rounds to 4.
int Round(double V)
{
    if (std::isnan(V)) return 0;
    return int(std::clamp(std::nearbyint(V), -kFar, kFar));
}

// O + D, held like a rounded value.
void Shift(int &O, double D)
{
    O = Round(double(O) + D);
}

// Right and bottom are computed as left + width and top + height, one past QRect's right() and
// bottom().
TVyIntRect ToIntRect(const QRect &R)
{
    return {R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
}

// (left, top, right, bottom) with right and bottom exclusive.
QRect FromEdges(int L, int T, int R, int B)
{
    return QRect(L, T, R - L, B - T);
}

}  // namespace

TDrawingView::TDrawingView(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setMinimumSize(40, 40);
    SetZoomMode(true);
}

TDrawingView::~TDrawingView() = default;

bool TDrawingView::HasDrawing() const
{
    return drawing_ && drawing_->Handle() != 0;
}

// EndDrag runs first so that a drag still in progress is never applied to the new drawing. A
// height of -1 marks "no drawing" for paintEvent and Print.
void TDrawingView::SetDrawing(std::shared_ptr<TIDXFObject> Drawing)
{
    EndDrag();
    SetPanMode();
    drawing_ = std::move(Drawing);
    fitPending_ = true;
    if (drawing_) {
        const double *e = drawing_->Extents();
        h_ = e[1] - e[4];
        w_ = e[3] - e[0];
    } else {
        h_ = -1;
        w_ = 0;
    }
    ox_ = oy_ = 0;
    s_ = 100;
    fit_ = rect();
    update();
}

void TDrawingView::SetZoomMode(bool ZoomIn)
{
    pan_ = false;
    zoomIn_ = ZoomIn;
    setCursor(Qt::CrossCursor);
}

void TDrawingView::SetPanMode()
{
    pan_ = true;
    setCursor(Qt::OpenHandCursor);
}

void TDrawingView::EndDrag()
{
    dragging_ = false;
    panShift_ = QPoint();
}

// For example, a width of 0 makes k infinite and a height of 0 makes k zero, and both give 1.
double TDrawingView::Aspect() const
{
    const double k = h_ / w_;
    return w_ > 0 && h_ > 0 && std::isfinite(k) ? k : 1.0;
}

// The rectangle the whole drawing takes at 100 percent: the fit rectangle
// less a margin on every side, then as wide as that when the drawing's shape
// leaves it no taller, else as high. The area's shape alone does not decide,
// or a drawing shaped unlike the area would run over its edges.
QRect TDrawingView::RectAt(int Ox, int Oy) const
{
    const double f = s_ / 100;
    const double k = Aspect();
    const QRect fit = FitArea();
    const int l = fit.left(), t = fit.top();
    const int r = fit.left() + fit.width(), b = fit.top() + fit.height();
    int left, top, right, bottom;
    // Take a 400×300 area: the margin is 7, so the fit area is 7..393 by 7..293. A drawing with k
    // 0.5 needs 193 ≤ 286, so it takes the width. At 100 percent its edges are left 7, right 393,
    // top 7 and bottom 0.5 × 386 + 7 = 200.
    if (k * fit.width() <= fit.height()) {
        left = Round(f * l + Ox);
        right = Round(f * r + Ox);
        top = Round(f * t + Oy);
        bottom = Round(k * (right - left) + top);
    } else {
        top = Round(f * t + Oy);
        bottom = Round(f * b + Oy);
        left = Round(f * l + Ox);
        right = Round((bottom - top) / k + left);
    }
    return FromEdges(left, top, right, bottom);
}

QRect TDrawingView::FitArea() const
{
    // A tiny area, such as 3×3, would have no inside left after its 2 px margin, so the whole fit
    // rectangle is used.
    const int margin = std::max(kMinMargin, std::min(fit_.width(), fit_.height()) / kMarginPart);
    const QRect inner = fit_.adjusted(margin, margin, -margin, -margin);
    return inner.width() > 0 && inner.height() > 0 ? inner : fit_;
}

QRect TDrawingView::ShownRect() const
{
    QRect r = RectAt(ox_, oy_);
    if (fitPending_) {
        // Centred in the area wherever the fitted rectangle starts.
        const int cx = (width() - r.left() - (r.left() + r.width())) / 2;
        const int cy = (height() - r.top() - (r.top() + r.height())) / 2;
        r.translate(cx, cy);
    }
    return r;
}

QPointF TDrawingView::AreaPointOf(double X, double Y) const
{
    if (!drawing_) return {};
    const double *e = drawing_->Extents();
    const QRect r = ShownRect();
    // As the drawing is drawn: the extents' edges on the first and last pixels.
    const double sx = w_ > 0 ? (r.right() - r.left()) / w_ : 1;
    const double sy = h_ > 0 ? (r.bottom() - r.top()) / h_ : 1;
    // The Y value is flipped, because drawing y grows upward while area y grows downward.
    return QPointF(r.left() + (X - e[0]) * sx, r.top() + (e[1] - Y) * sy);
}

void TDrawingView::EndFitPending()
{
    if (!fitPending_) return;
    const QRect r = ShownRect();
    const QRect unshifted = RectAt(ox_, oy_);
    // The centring becomes part of the offset, so the rectangle stays where it was shown once the
    // pending flag is cleared.
    Shift(ox_, r.left() - unshifted.left());
    Shift(oy_, r.top() - unshifted.top());
    fitPending_ = false;
}

// The offset moves by |1 - Factor| of its distance to P. For example, with Factor 1.3, P.x 200 and
// ox 0, ox becomes -60 and the scale goes from 100 to 130.
void TDrawingView::ZoomAbout(QPoint P, double Factor)
{
    EndFitPending();
    const double d = std::abs(1.0 - Factor);
    const double sign = Factor < 1 ? 1 : -1;
    Shift(ox_, sign * Round((P.x() - ox_) * d));
    Shift(oy_, sign * Round((P.y() - oy_) * d));
    s_ *= Factor;
    update();
}

void TDrawingView::ZoomOut()
{
    ZoomAbout(QPoint(width() / 2, height() / 2), 0.7);
}

void TDrawingView::ZoomIn()
{
    ZoomAbout(QPoint(width() / 2, height() / 2), 1.3);
}

void TDrawingView::Fit()
{
    fitPending_ = true;
    fit_ = rect();
    s_ = 100;
    ox_ = oy_ = 0;
    update();
}

// Each notch changes the scale by a tenth of itself, for example 100 to 110 up or 100 to 90 down.
// A notch down checks its limit before ending a pending fit, so a refused notch leaves the view
// untouched.
bool TDrawingView::Wheel(bool Up, QPoint AreaPoint)
{
    if (!HasDrawing()) return false;
    const QPoint p = rect().contains(AreaPoint) ? AreaPoint : QPoint(width() / 2, height() / 2);
    if (Up) {
        EndFitPending();
        const double scale = s_ + 0.1 * s_;
        Shift(ox_, -Round((p.x() - ox_) * 0.1));
        Shift(oy_, -Round((p.y() - oy_) * 0.1));
        s_ = scale;
    } else {
        const double scale = s_ - 0.1 * s_;
        if (scale <= 0.01) return false;
        EndFitPending();
        Shift(ox_, Round((p.x() - ox_) * 0.1));
        Shift(oy_, Round((p.y() - oy_) * 0.1));
        s_ = scale;
    }
    update();
    return true;
}

// First the offset moves the rectangle's centre to the area's centre, then the scale changes by z
// + 1. In a 400 px area with a 100 px rectangle, zooming in gives z = 3, so the scale is
// multiplied by 4, while zooming out gives z = -0.75, so it is multiplied by 0.25. The caller
// repaints.
void TDrawingView::ZoomRubber(const QRect &R)
{
    const int x1 = R.left(), y1 = R.top();
    const int x2 = R.left() + R.width(), y2 = R.top() + R.height();
    const int aw = width(), ah = height();
    // A rectangle without width gives no factor: the view stays.
    if (x2 == x1 || aw <= 0) return;
    Shift(ox_, -((x2 + x1 - aw) / 2));
    Shift(oy_, -((y2 + y1 - ah) / 2));
    const double z = zoomIn_ ? double(aw) / (x2 - x1) - 1 : double(x2 - x1) / aw - 1;
    Shift(ox_, -Round((aw / 2 - double(ox_)) * z));
    Shift(oy_, -Round((ah / 2 - double(oy_)) * z));
    s_ *= z + 1;
}

void TDrawingView::paintEvent(QPaintEvent *)
{
    QPainter out(this);
    if (back_.size() != size()) back_ = QImage(size(), QImage::Format_RGB32);
    // In pan or zoom drags the last picture in the back buffer is reused, and only a full paint
    // draws the drawing again.
    if (!drawing_ || h_ == -1) {
        out.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    if (dragging_ && pan_) {
        out.fillRect(rect(), Qt::black);
        out.drawImage(panShift_, back_);
        return;
    }
    if (dragging_) {
        out.drawImage(0, 0, back_);
        out.setPen(QPen(Qt::white, 1, Qt::DashDotLine));
        // The two dashed verticals run at the x of the press and of the current point, each
        // between their two y values.
        out.drawLine(press_.x(), press_.y(), press_.x(), current_.y());
        out.drawLine(current_.x(), current_.y(), current_.x(), press_.y());
        out.setPen(QPen(Qt::green, 1, Qt::SolidLine));
        out.setBrush(Qt::NoBrush);
        const QRect &r = rubber_;
        const QPoint corners[4] = {r.topLeft(), QPoint(r.left() + r.width(), r.top()),
                                   QPoint(r.left() + r.width(), r.top() + r.height()),
                                   QPoint(r.left(), r.top() + r.height())};
        out.drawPolygon(corners, 4);
        return;
    }
    panShift_ = QPoint();
    back_.fill(Qt::black);
    {
        QPainter p(&back_);
        drawing_->Draw(p, ToIntRect(ShownRect()));
    }
    out.drawImage(0, 0, back_);
}

// The fit rectangle follows the new size, so the 100 percent rectangle changes with it; the
// pending-fit flag is left as it was.
void TDrawingView::resizeEvent(QResizeEvent *)
{
    back_ = QImage(size(), QImage::Format_RGB32);
    fit_ = rect();
    update();
}

void TDrawingView::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton || !HasDrawing()) return;
    // The pending fit is ended first, so pressOffset_ records the offset that is actually shown.
    EndFitPending();
    press_ = current_ = lastPan_ = Event->position().toPoint();
    rubber_ = QRect(press_, QSize(0, 0));
    pressOffset_ = QPoint(ox_, oy_);
    panShift_ = QPoint();
    dragging_ = true;
}

void TDrawingView::mouseMoveEvent(QMouseEvent *Event)
{
    if (!dragging_) return;
    current_ = Event->position().toPoint();
    if (pan_) {
        panShift_ += current_ - lastPan_;
        lastPan_ = current_;
        update();
        return;
    }
    // This gives the rubber rectangle the area's shape. In a 400×300 area, a 200×100 drag keeps
    // its width and gets a height of 150, while a 100×100 drag grows by 16 px on either side.
    int left = std::min(press_.x(), current_.x()), right = std::max(press_.x(), current_.x());
    int top = std::min(press_.y(), current_.y()), bottom = std::max(press_.y(), current_.y());
    const int wd = right - left, ht = bottom - top;
    if (ht != 0 && height() > 0) {
        const double a = double(width()) / height();
        const double shape = double(wd) / ht;
        if (shape > a) {
            bottom = top + Round(wd / a);
        } else if (shape < a) {
            const int grow = (Round(ht * a) + left - right) / 2;
            left -= grow;
            right += grow;
        }
    }
    rubber_ = FromEdges(left, top, right, bottom);
    update();
}

void TDrawingView::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    if (pan_) {
        const QPoint at = Event->position().toPoint();
        // The new offset is the pressed offset plus the distance moved, not a sum of panShift_, so
        // it comes out right however many moves were seen.
        const QPoint moved = (at - press_) - (fit_.topLeft() - rect().topLeft());
        ox_ = pressOffset_.x();
        oy_ = pressOffset_.y();
        Shift(ox_, moved.x());
        Shift(oy_, moved.y());
    } else if (press_ == current_) {
        const QPoint centre(width() / 2, height() / 2);
        ZoomAbout(centre, zoomIn_ ? 1.3 : 0.7);
    } else {
        ZoomRubber(rubber_);
    }
    panShift_ = QPoint();
    update();
}

void TDrawingView::wheelEvent(QWheelEvent *Event)
{
    const int delta = Event->angleDelta().y();
    if (delta == 0 || !Wheel(delta > 0, Event->position().toPoint())) {
        // An ignored event goes on to the parent widget, so a notch that zoomed nothing can still
        // scroll something else.
        Event->ignore();
        return;
    }
    Event->accept();
}

QRect TDrawingView::PrintRect(QSize Page, double W, double H, double S)
{
    // For example, a 4000×3000 page and a 200×100 drawing give k 0.5, and 2000 ≤ 3000, so at S 100
    // the rectangle is 4000×2000, and at S 50 it is 2000×1000.
    const double k = W > 0 && H > 0 && std::isfinite(H / W) ? H / W : 1.0;
    const double f = S / 100;
    // At 100 percent the whole drawing fills the page's width or height,
    // whichever its shape allows.
    int right, bottom;
    if (k * Page.width() <= Page.height()) {
        right = Round(f * Page.width());
        bottom = Round(right * k);
    } else {
        bottom = Round(f * Page.height());
        right = Round(bottom / k);
    }
    return FromEdges(0, 0, right, bottom);
}

bool TDrawingView::Print(QPrinter &Printer, const std::function<bool(QPrinter &)> &RunDialog)
{
    if (!drawing_ || h_ == -1) return false;
    // The orientation is set before the dialog runs, so the dialog opens with it and the user can
    // still change it.
    Printer.setPageOrientation(h_ > w_ ? QPageLayout::Portrait : QPageLayout::Landscape);
    if (RunDialog && !RunDialog(Printer)) return false;
    QPainter p;
    if (!p.begin(&Printer)) return false;
    const QRect r = PrintRect(QSize(Printer.width(), Printer.height()), w_, h_, s_);
    const bool drawn = drawing_->DrawToDC(p, ToIntRect(r)) != 0;
    p.end();  // the document ends also when nothing was drawn
    return drawn;
}
