// The client area of the levee drawing windows: a DXF drawing drawn to fit
// the area, enlarged or reduced about the centre ("확대", "축소"), fitted
// again ("전체보기"), and in the zoom and pan modes a click enlarges or
// reduces about the point clicked and a drag moves the drawing.
#pragma once

#include <QPointF>
#include <QWidget>

#include <memory>

#include "framework/storage/cad/VyCadModel.h"

class TCadDrawingView : public QWidget {
public:
    enum class TMode { ZoomIn, Pan, ZoomOut };

    explicit TCadDrawingView(QWidget *Parent = nullptr);

    // Replaces the drawing and fits it.
    void SetDrawing(TVyCadDrawing Drawing);
    bool HasDrawing() const { return drawing_ != nullptr; }
    const TVyCadDrawing *Drawing() const { return drawing_.get(); }
    void SetMode(TMode Mode) { mode_ = Mode; }
    TMode Mode() const { return mode_; }
    void ZoomBy(double Factor);
    void FitAll();
    double Zoom() const { return zoom_; }
    // Draws the drawing into a rectangle of a painter (the printer's page).
    void Render(QPainter &Painter, const QRect &Rect) const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    QRect DrawRect() const;

    std::unique_ptr<TVyCadDrawing> drawing_;
    TMode mode_ = TMode::ZoomIn;
    double zoom_ = 1;
    QPointF offset_;  // pixels
    QPoint pressed_;
    QPointF pressedOffset_;
    bool dragging_ = false;
};
