// Real-time zoom: the left button held and the mouse dragged vertically
// zooms continuously about the window centre; half the view's height up
// halves the window, down enlarges it. "REALTIMEZOOM" paints the map at
// every move; "REALTIMEZOOMB" stretches a copy of the bitmap taken at the
// press. At release the view zooms by the factor of the release row (one
// history entry) and repaints. Both switch the map's hourglass off while
// they live.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/view/actions/VyViewAction.h"

class TVyBaseGIS;

class TRealTimeZoomAction : public TVyViewAction {
public:
    explicit TRealTimeZoomAction(TVyBaseGIS *gis = nullptr);
    ~TRealTimeZoomAction() override;
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                   int y, double, double) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int x, int y, double,
                   double) override;
    void MouseUp(TVyBaseDrawBox &view, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, double,
                 double) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    bool PaintLocked(TVyBaseDrawBox &view, QPainter &painter) override;

    bool Dragging() const { return dragging_; }
    // The zoom factor of pixel row y: 1 - (start row - y) / client height.
    double Factor(const TVyBaseDrawBox &view, int y) const;

protected:
    // Puts the view parameters of the press back into the view's grapher
    // (no history entry).
    void RestoreView(TVyBaseDrawBox &view);

    QPoint start_;
    TVyTransformParams saved_{};
    bool dragging_ = false;
    QImage frame_;  // what the window shows while dragging

private:
    TVyBaseGIS *gis_;
    bool savedHourglass_ = true;
};

class TRealTimeZoomActionB : public TRealTimeZoomAction {
public:
    explicit TRealTimeZoomActionB(TVyBaseGIS *gis = nullptr) : TRealTimeZoomAction(gis) {}
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                   int y, double, double) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int x, int y, double,
                   double) override;
    void MouseUp(TVyBaseDrawBox &view, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, double,
                 double) override;
    bool PaintLocked(TVyBaseDrawBox &view, QPainter &painter) override;

    // Where the copied bitmap is stretched to (device).
    QRect Target() const { return target_; }

private:
    QRect target_;
    bool outward_ = false;  // zooming out: the bands around the target are cleared
};
