/*
 * Draws a CAD drawing fitted to the widget and keeps a zoom factor and a pixel offset on top of
 * that fit. Screen position = fit position × zoom_ + offset_. Buttons change zoom_ through ZoomBy
 * about the centre, and clicks change it about the click point. A drag in pan mode shifts offset_
 * from where the press left it.
 */
#include "app/registers/common/CadDrawingView.h"

#include <QMouseEvent>
#include <QPainter>

#include "framework/storage/cad/VyCadPainter.h"

TCadDrawingView::TCadDrawingView(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("cadView"));
    setMinimumSize(200, 160);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

void TCadDrawingView::SetDrawing(TVyCadDrawing Drawing)
{
    // The view owns its copy of the drawing, and each new drawing resets the zoom.
    drawing_ = std::make_unique<TVyCadDrawing>(std::move(Drawing));
    FitAll();
}

void TCadDrawingView::FitAll()
{
    zoom_ = 1;
    offset_ = {};
    update();
}

void TCadDrawingView::ZoomBy(double Factor)
{
    // About the centre of the area: the centre stays where it is.
    const QPointF c(width() / 2.0, height() / 2.0);
    // For a fit point p with p×zoom+offset = c, the new screen place is (c−offset)×F + offset' =
    // c. With width 400, offset 0 and F 2, offset becomes −200.
    offset_ = c - (c - offset_) * Factor;
    zoom_ *= Factor;
    update();
}

QRect TCadDrawingView::DrawRect() const
{
    if (!drawing_) return {};
    const double w = drawing_->Right - drawing_->Left, h = drawing_->Top - drawing_->Bottom;
    QRectF fit(0, 0, width(), height());
    if (w > 0 && h > 0) {  // keep the drawing's proportions, centred
        // The 0.95 leaves a margin. A 100×50 drawing in 400×300 gives s = min(4, 6)×0.95 = 3.8, a
        // 380×190 area at (10, 55).
        const double s = std::min(width() / w, height() / h) * 0.95;
        fit = QRectF((width() - w * s) / 2, (height() - h * s) / 2, w * s, h * s);
    }
    return QRectF(fit.topLeft() * zoom_ + offset_, fit.size() * zoom_).toRect();
}

void TCadDrawingView::Render(QPainter &Painter, const QRect &Rect) const
{
    // Passes Qt::black here and Qt::white on screen, where the constructor set a black background.
    if (drawing_) DrawCadDrawing(Painter, *drawing_, Rect, Qt::black);
}

void TCadDrawingView::paintEvent(QPaintEvent *)
{
    if (!drawing_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCadDrawing(p, *drawing_, DrawRect(), Qt::white);
}

void TCadDrawingView::mousePressEvent(QMouseEvent *Event)
{
    pressed_ = Event->position().toPoint();
    pressedOffset_ = offset_;
    dragging_ = mode_ == TMode::Pan && Event->button() == Qt::LeftButton;
    // A left click in either zoom mode scales by 1.3 or 0.7 about the clicked point, with the same
    // offset rule as ZoomBy.
    if (mode_ != TMode::Pan && Event->button() == Qt::LeftButton) {
        const double f = mode_ == TMode::ZoomIn ? 1.3 : 0.7;
        const QPointF at = Event->position();
        offset_ = at - (at - offset_) * f;
        zoom_ *= f;
        update();
    }
}

void TCadDrawingView::mouseMoveEvent(QMouseEvent *Event)
{
    if (!dragging_) return;
    // The offset comes from the press, not from the last move, so moves do not add up errors.
    offset_ = pressedOffset_ + (Event->position() - QPointF(pressed_));
    update();
}

void TCadDrawingView::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = false;
}
