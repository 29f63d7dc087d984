/*
 * Keeps a rubber square one aperture wide on the active view and installs the key, paint and
 * suspend handlers that the modify actions inherit. The constructor builds the square as a
 * two-point rectangle. MoveBox rewrites its two opposite corners round the command line's current
 * point. Subclasses call RepaintUnderBox after they change the map and FollowWhileShown to track
 * the mouse. Every move erases the old square before it draws the new one.
 */
#include "framework/view/modify/VyModifyBoxAction.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/rubber/VyRubberShape.h"

TVyModifyBoxAction::TVyModifyBoxAction(TVyCmdLine *cmdLine, int aperture)
    : TVyAction(cmdLine), Aperture(aperture),
      box_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyRectangle>(2, false)))
{
    CanBeSuspended = false;
    CanDoOsnap = true;
    Cursor = crDrawCross;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame};
    // The square is erased before Finished is set, so no rubber square stays on screen after the
    // action ends. The key is then replaced by a null character.
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B) || key == QChar(u'\r')) {
            box_->Erase();
            Finished = true;
            key = QChar();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) { box_->Paint(sender, canvas); };
    // Drawing the square again erases it: a suspended action hides it, a
    // continued one shows it.
    auto toggle = [this](void *) {
        if (box_->Shown())
            box_->Erase();
        else
            box_->Draw();
    };
    OnSuspendOperation = toggle;
    OnContinueOperation = toggle;
}

TVyModifyBoxAction::~TVyModifyBoxAction() = default;

void TVyModifyBoxAction::MoveBox()
{
    // Without an active view there is no scale to turn the pixel aperture into world units, so the
    // square stays where it is.
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view) return;
    box_->Erase();
    const TVyPoint p = CmdLine->CurrentPoint;
    // Half the aperture in pixels becomes a world half-width on each axis. An aperture of 10 gives
    // 5 pixels each way. Integer division drops the odd pixel, so an aperture of 9 gives 4.
    const double hx = view->Grapher().ScreenDistToWorldX(Aperture / 2);
    const double hy = view->Grapher().ScreenDistToWorldY(Aperture / 2);
    TVyVector &v = box_->Points();
    // Points 0 and 1 are opposite corners of the rectangle, lower-left and upper-right of the
    // current point.
    v.PutPoint(0, {p.X - hx, p.Y - hy});
    v.PutPoint(1, {p.X + hx, p.Y + hy});
    box_->Draw();
}

void TVyModifyBoxAction::RepaintUnderBox()
{
    // The square is erased before the repaint and drawn again only while ShowBox is on, so it
    // stays hidden between a press and its release.
    box_->Erase();
    if (TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr) view->Repaint();
    if (ShowBox) box_->Draw();
}

void TVyModifyBoxAction::FollowWhileShown()
{
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (ShowBox) MoveBox();
    };
    // The release turns the square back on, and update() schedules a repaint of the view that
    // shows it.
    OnMouseUp = [this](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double, double) {
        ShowBox = true;
        if (TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr) view->update();
    };
}
