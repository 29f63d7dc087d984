// The drawing area of the drawing viewers: one opened CAD drawing shown in
// a rectangle that follows the area (at 100 percent the whole drawing,
// fitted to the area's width or height as its shape allows, inside a small
// margin), with its own scale in percent and offset. Zoom by the
// factors 0.7 and 1.3 about the centre, by the wheel (tenths, never down
// to 0.01 percent) about the mouse point, by a rubber rectangle in zoom
// mode, and pan by dragging in pan mode. The drawing is drawn into a back
// buffer of the area's size; a pan drag moves that picture and a zoom drag
// draws the rubber rectangle over it.
//
// Every rounding is to the nearest integer with halves to even, every
// halving an integer division. A drawing with a zero (or missing) width or
// height is shown in a square rectangle rather than dividing by zero.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;
class TIDXFObject;

class TDrawingView : public QWidget {
public:
    explicit TDrawingView(QWidget *Parent = nullptr);
    ~TDrawingView() override;

    // Shows a newly opened drawing: pan mode, fit pending, offset (0, 0),
    // scale 100, the fit rectangle the client rectangle; repaints.
    void SetDrawing(std::shared_ptr<TIDXFObject> Drawing);
    const std::shared_ptr<TIDXFObject> &Drawing() const { return drawing_; }
    // Height (top - bottom) and width of the drawing's extents.
    double DrawingHeight() const { return h_; }
    double DrawingWidth() const { return w_; }

    // Modes: zoom (cross cursor) in or out, or pan (hand cursor).
    void SetZoomMode(bool ZoomIn);
    void SetPanMode();
    bool PanMode() const { return pan_; }
    bool ZoomInDirection() const { return zoomIn_; }

    // The buttons: 0.7 and 1.3 about the area's centre, and the fit.
    void ZoomOut();
    void ZoomIn();
    void Fit();
    // A wheel notch at a point of the area (the centre when it lies
    // outside); false when nothing zoomed (no drawing, or down to 0.01).
    bool Wheel(bool Up, QPoint AreaPoint);
    // Ends a drag without applying it (a new drawing is coming).
    void EndDrag();

    double Scale() const { return s_; }
    QPoint Offset() const { return QPoint(ox_, oy_); }
    bool FitPending() const { return fitPending_; }
    // The device rectangle the drawing is shown in now (right and bottom
    // exclusive), centring included while a fit is pending.
    QRect ShownRect() const;
    // Where a point of the drawing (drawing units) lies in the area now.
    QPointF AreaPointOf(double X, double Y) const;

    // Prints the drawing on the printer's page at the view's scale (the
    // offset is not used) after setting the orientation from its shape.
    // RunDialog runs the print dialog (false: cancelled). Nothing without a
    // drawing; false when nothing was printed.
    bool Print(QPrinter &Printer, const std::function<bool(QPrinter &)> &RunDialog);
    // The printed rectangle on a page of that size (origin at the page's
    // top-left), for a drawing of width W and height H at scale S: at 100
    // percent the whole drawing, as wide or as high as the page.
    static QRect PrintRect(QSize Page, double W, double H, double S);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;

private:
    bool HasDrawing() const;
    double Aspect() const;  // k = H / W, 1 for a degenerate drawing
    QRect RectAt(int Ox, int Oy) const;
    QRect FitArea() const;  // the fit rectangle less its margin
    void EndFitPending();
    void ZoomAbout(QPoint P, double Factor);
    void ZoomRubber(const QRect &R);

    std::shared_ptr<TIDXFObject> drawing_;
    double h_ = -1, w_ = 0;
    QRect fit_;
    int ox_ = 0, oy_ = 0;
    double s_ = 100;
    bool fitPending_ = false;
    bool pan_ = false;
    bool zoomIn_ = true;

    bool dragging_ = false;
    QPoint press_, current_, lastPan_, panShift_, pressOffset_;
    QRect rubber_;
    QImage back_;
};
