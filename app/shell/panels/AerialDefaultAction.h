// TAerialDefaultAction: the default action of the overview panel's hidden
// command line. A press inside the frame of the main view's window drags
// that window (the main view moves on release); two clicks elsewhere pick
// the corners of a new main window (a rubber frame follows the pointer
// between them). Its paint handler draws the frame: the outer colour one
// pixel outside, the inner colour on the window's own edge, kept inside
// the overview. The right button is ignored; nothing happens while the
// overview has no parent view.
#pragma once

#include <QPoint>
#include <QRect>

#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"

class QPainter;
class TVyAerialView;

class TAerialDefaultAction : public TVyAction {
public:
    TAerialDefaultAction(TVyCmdLine *cmdLine, TVyAerialView *aerialView);
    ~TAerialDefaultAction() override;

    TVyAerialView *AerialView = nullptr;
    // The corners of the rubber frame while two corners are picked (the
    // second follows the pointer).
    TVyPoint Frame[2]{{0, 0}, {0, 0}};
    int Corners = 0;
    bool Dragging = false;
    double DownX = 0, DownY = 0;
    TVyRect DownWindow{};
    bool Initialised = false;
    // The window's area is inverted before the frame is drawn.
    bool ShowInverted = false;

    // The box the frame shows now, in world units of the overview.
    TVyRect FrameBox() const;
    // The pixels of the outer frame line (inclusive): the box grown by one
    // pixel and kept inside the overview.
    QRect OuterFrameRect() const;

private:
    void MouseDown(Qt::MouseButton button, double wx, double wy);
    void MouseMove(int x, int y, double wx, double wy);
    void MouseUp(Qt::MouseButton button, double wx, double wy);
    void Paint(QPainter &canvas);

    // The last pointer position over the overview, in world units.
    TVyPoint pointer_{0, 0};
};
