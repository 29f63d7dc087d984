// The small action hook of a map view: the one interactive action that
// receives the view's mouse, key and paint events. The command line with
// its action stack takes this hook over later; until then a view holds at
// most one action, and an action that sets Finished is dropped by the
// view once the event that finished it has been handled.
#pragma once

#include <QString>
#include <Qt>

class QPainter;
class TVyBaseDrawBox;

class TVyViewAction {
public:
    virtual ~TVyViewAction() = default;

    // Device position (X, Y) and its world point (WX, WY).
    virtual void MouseDown(TVyBaseDrawBox &, Qt::MouseButton, Qt::KeyboardModifiers, int, int,
                           double, double)
    {}
    virtual void MouseMove(TVyBaseDrawBox &, Qt::KeyboardModifiers, int, int, double, double) {}
    virtual void MouseUp(TVyBaseDrawBox &, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double,
                         double)
    {}
    // Key is a Qt::Key; setting it to 0 consumes it. KeyDown comes first,
    // with the modifiers held; KeyPress follows unless KeyDown consumed it.
    virtual void KeyDown(TVyBaseDrawBox &, int &, Qt::KeyboardModifiers) {}
    virtual void KeyPress(TVyBaseDrawBox &, int &) {}
    virtual void DblClick(TVyBaseDrawBox &) {}
    // Draws the action's rubber shapes over the map on every paint.
    virtual void Paint(TVyBaseDrawBox &, QPainter &) {}
    // While the view's update lock is set the window is not regenerated;
    // an action that took the lock draws what the window shows meanwhile
    // (answering true), else the view shows its bitmap as it stands.
    virtual bool PaintLocked(TVyBaseDrawBox &, QPainter &) { return false; }

    bool Finished = false;
    QString Prompt;
};
