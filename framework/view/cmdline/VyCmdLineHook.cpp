/*
 * Forwards a view's mouse, key, double-click and paint events to the command line's matching
 * route, passing along the view the hook was called with. Every forwarding method does nothing
 * when cmdLine_ is null, and the locked paint then reports false. Destroying the hook reports the
 * stored view to the command line through HookGone.
 */
#include "framework/view/cmdline/VyCmdLineHook.h"

#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"

TVyCmdLineHook::TVyCmdLineHook(TVyCmdLine *cmdLine, TVyBaseDrawBox *view)
    : cmdLine_(cmdLine), view_(view)
{}

TVyCmdLineHook::~TVyCmdLineHook()
{
    // HookGone receives the view stored at construction rather than one passed to an event.
    if (cmdLine_) cmdLine_->HookGone(view_);
}

void TVyCmdLineHook::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                               Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    if (cmdLine_) cmdLine_->RouteMouseDown(&view, button, shift, x, y, wx, wy);
}

void TVyCmdLineHook::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers shift, int x, int y,
                               double wx, double wy)
{
    if (cmdLine_) cmdLine_->RouteMouseMove(&view, shift, x, y, wx, wy);
}

void TVyCmdLineHook::MouseUp(TVyBaseDrawBox &view, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    if (cmdLine_) cmdLine_->RouteMouseUp(&view, button, shift, x, y, wx, wy);
}

void TVyCmdLineHook::KeyDown(TVyBaseDrawBox &view, int &key, Qt::KeyboardModifiers shift)
{
    // The key goes by reference, so a change the route makes reaches the caller's variable; KeyUp
    // and KeyChar pass theirs on the same way.
    if (cmdLine_) cmdLine_->RouteKeyDown(&view, key, shift);
}

void TVyCmdLineHook::KeyUp(TVyBaseDrawBox &view, int &key, Qt::KeyboardModifiers shift)
{
    if (cmdLine_) cmdLine_->RouteKeyUp(&view, key, shift);
}

void TVyCmdLineHook::KeyChar(TVyBaseDrawBox &view, QChar &key)
{
    if (cmdLine_) cmdLine_->RouteKeyPress(&view, key);
}

void TVyCmdLineHook::DblClick(TVyBaseDrawBox &view)
{
    if (cmdLine_) cmdLine_->RouteDblClick(&view);
}

void TVyCmdLineHook::Paint(TVyBaseDrawBox &view, QPainter &painter)
{
    if (cmdLine_) cmdLine_->RoutePaint(&view, painter);
}

bool TVyCmdLineHook::PaintLocked(TVyBaseDrawBox &view, QPainter &painter)
{
    // The && short-circuits, so with no command line this returns false without calling a route.
    return cmdLine_ && cmdLine_->RoutePaintLocked(&view, painter);
}
