// The zoom and pan actions of a map view: click zoom ("ZOOMIN",
// "ZOOMOUT"), hand panning ("SCROLL"), zoom window ("ZOOMWIN") and
// point-to-point pan ("PAN"). Each runs on the view's action hook.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

#include "framework/model/core/VyTypes.h"
#include "framework/view/actions/VyViewAction.h"

// Click zoom: the clicked world point stays under the mouse while the
// window becomes 85 % (zoom in) or 1/0.85 (zoom out) of its size.
class TZoomInOutAction : public TVyViewAction {
public:
    explicit TZoomInOutAction(int mode);  // 0 zoom in, 1 zoom out
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                   int y, double wx, double wy) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;

private:
    int mode_;
};

class TVyBaseGIS;
struct TVyPickedFrame;

// Hand panning with the left or middle button: the bitmap follows the
// mouse while the button is held; at release the window moves by the drag.
// With DynamicUpdate answering true the strips the move uncovers are
// painted at once through a moved copy of the grapher (vector texts off).
// The map's hourglass is off while the action lives.
class THandScrollAction : public TVyViewAction {
public:
    explicit THandScrollAction(TVyBaseGIS *gis = nullptr);
    ~THandScrollAction() override;
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                   int y, double wx, double wy) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int x, int y, double,
                   double) override;
    void MouseUp(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y,
                 double, double) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    bool PaintLocked(TVyBaseDrawBox &view, QPainter &painter) override;

    std::function<bool()> DynamicUpdate;
    // What the window shows while dragging with DynamicUpdate.
    const QImage &Frame() const { return frame_; }

private:
    void PaintStrips(TVyBaseDrawBox &view);
    // Frame mode (CTRL on a page view, over a map frame): only the frame's
    // inside K moves; the strips it uncovers take the paper's colour.
    void PaintFrameStrips(TVyBaseDrawBox &view);
    bool frameMode_ = false;
    std::unique_ptr<TVyPickedFrame> picked_;
    QRect kept_;
    TColor paperColor_ = 0xFFFFFF;

    bool dragging_ = false;
    QPoint start_;
    QPoint last_;
    QImage frame_;
    TVyBaseGIS *gis_;
    bool savedHourglass_ = true;
};

// Zoom window: two clicks, or a drag of more than 8 pixels both ways. While
// the rectangle is drawn the window the view will show is drawn too.
class TZoomWindowAction : public TVyViewAction {
public:
    TZoomWindowAction();
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                   int y, double wx, double wy) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int x, int y, double wx,
                   double wy) override;
    void MouseUp(TVyBaseDrawBox &view, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, double,
                 double) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    void Paint(TVyBaseDrawBox &view, QPainter &painter) override;

    // The drawn corners and the window the view would show.
    TVyRect DrawnWindow() const;
    const TVyRect &FittedWindow() const { return fitted_; }

private:
    void SetCorner(TVyBaseDrawBox &view, const TVyPoint &p);
    void Zoom(TVyBaseDrawBox &view);

    TVyPoint corners_[2] = {InvalidPoint, InvalidPoint};
    TVyRect fitted_ = NullRect;
    int cornerCount_ = 0;
    QPoint pressPixel_;
    TVyBaseDrawBox *targetView_ = nullptr;
    Qt::KeyboardModifiers modifiers_;
    bool busy_ = false;
};

// Point-to-point pan: the map under the first point ends under the second.
class TPanningAction : public TVyViewAction {
public:
    TPanningAction();
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                   int y, double wx, double wy) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int x, int y, double wx,
                   double wy) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    void Paint(TVyBaseDrawBox &view, QPainter &painter) override;

private:
    TVyPoint points_[2] = {InvalidPoint, InvalidPoint};
    int count_ = 0;
};
