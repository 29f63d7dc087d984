// Test helpers that address a view through its map area. A view has a
// border and scroll bars around the map (ClientRect()); device points (the
// grapher, the bitmap, the actions) count from the map area's corner, mouse
// events and grabs from the widget's. Header only, so that the tests of other
// areas use it without linking the view's test support.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "framework/view/control/VyBaseDrawBox.h"

// The widget point of a point of the map area.
inline QPoint OnMap(const TVyBaseDrawBox &view, QPoint mapPoint)
{
    return mapPoint + view.ClientRect().topLeft();
}

// What the border and scroll bars add to the map area's size: a window that
// lays the view out grows by it to keep the map area it had without them.
inline QSize FrameExtent(const TVyBaseDrawBox &view)
{
    return view.size() - view.ClientRect().size();
}

// Sizes the view so that its map area is exactly w x h pixels, whatever
// border and scroll bars it has.
inline void ResizeMapArea(TVyBaseDrawBox &view, int w, int h)
{
    view.resize(QSize(w, h) + FrameExtent(view));
}

// What the view shows on its map area (the widget grabbed, cropped to the
// map area).
inline QImage GrabMap(TVyBaseDrawBox &view)
{
    return view.grab(view.ClientRect()).toImage();
}

// Mouse input at points of the map area.
inline void MapPress(TVyBaseDrawBox &view, Qt::MouseButton button, QPoint at,
                     Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(&view, button, mods, OnMap(view, at));
}

inline void MapRelease(TVyBaseDrawBox &view, Qt::MouseButton button, QPoint at,
                       Qt::KeyboardModifiers mods = {})
{
    QTest::mouseRelease(&view, button, mods, OnMap(view, at));
}

inline void MapClick(TVyBaseDrawBox &view, Qt::MouseButton button, QPoint at,
                     Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(&view, button, mods, OnMap(view, at));
}

inline void MapDClick(TVyBaseDrawBox &view, Qt::MouseButton button, QPoint at,
                      Qt::KeyboardModifiers mods = {})
{
    QTest::mouseDClick(&view, button, mods, OnMap(view, at));
}

inline void MapMove(TVyBaseDrawBox &view, QPoint at)
{
    QTest::mouseMove(&view, OnMap(view, at));
}

// A move with no button held, delivered at once through the widget's
// window, as the window system delivers its moves. QTest's own move without
// a button warps the system's pointer instead: on a real X server (Xvfb)
// that move comes back later, after the clicks and keys QTest delivers at
// once, and moves sent close together may come back as one. The system's
// pointer stays where it is (QCursor::pos() does not follow).
inline void MoveNow(QWidget &widget, QPoint at)
{
    QWidget *top = widget.window();
    QTest::mouseMove(top->windowHandle(), widget.mapTo(top, at));
}
