// The action hook of a map view: the one object that receives the view's
// mouse, key and paint events. A view without a command line holds at most
// one action here, and an action that sets Finished is dropped by the view
// once the event that finished it has been handled; a command line that
// serves the view puts its router here and passes the events on to the
// action on top of its stack.
#pragma once

#include <QChar>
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
    // Key is a Qt::Key; setting it to 0 consumes it.
    virtual void KeyPress(TVyBaseDrawBox &, int &) {}
    // A key went down (the default passes it to KeyPress) / up.
    virtual void KeyDown(TVyBaseDrawBox &view, int &key, Qt::KeyboardModifiers)
    {
        KeyPress(view, key);
    }
    virtual void KeyUp(TVyBaseDrawBox &, int &, Qt::KeyboardModifiers) {}
    // The character of a key that went down and was not consumed (Enter
    // '\r', Esc '\x1b'); setting it to the null character consumes it.
    virtual void KeyChar(TVyBaseDrawBox &, QChar &) {}
    // A double click (after the press it also is).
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
