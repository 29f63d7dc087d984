/*
 * Gives every action its shared behaviour: it mirrors the prompt and input text into the command
 * line, keeps two cursor elements in world units, and runs typed input through the script
 * language. The cursor elements are a full-view cross (a two-part polyline) and an aperture frame
 * (a rectangle). SetCursorPosition fills their points, DrawCursor and EraseCursor only set the
 * shown flag and invalidate the view, and PaintCursor draws them in XOR during the view's paint.
 * The shared alive_ flag lets code that holds an action across a call find out whether the action
 * was freed in the meantime.
 */
#include "framework/view/cmdline/VyAction.h"

#include <QPainter>

#include "framework/languages/script/ScrRun.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyCmdLineScript.h"
#include "framework/view/control/VyBaseDrawBox.h"

// The cross starts with four points and the frame with two, the counts PaintCursor checks for
// before it draws.
TVyAction::TVyAction(TVyCmdLine *cmdLine)
    : CmdLine(cmdLine), fullViewCursor_(std::make_unique<TVyPolyLine>(4, false)),
      cursorFrame_(std::make_unique<TVyRectangle>())
{}

TVyAction::~TVyAction()
{
    *alive_ = false;
    if (Tracker) Tracker->ActionFreed(*this);
}

void TVyAction::SetCaption(const QString &text)
{
    Caption = text;
    // CmdLine may be null on an action that was never attached; then only the stored caption
    // changes.
    if (CmdLine) CmdLine->SetCaption(text);
}

void TVyAction::SetInputText(const QString &text)
{
    InputText = text;
    if (CmdLine && CmdLine->Edit()) CmdLine->Edit()->setText(text);
}

void TVyAction::SetCursorPosition(const TVyPoint &p)
{
    if (!CmdLine) return;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (!view) return;
    const TVyRect w = view->VisibleWindow();
    // The cross is two parts across the visible window: a horizontal line at p.Y from X1 to X2,
    // then a vertical line at p.X from Y1 to Y2.
    if (CmdLine->UseFullViewCursor && MouseDrawElements.Contains(mdFullViewCursor)) {
        TVyVector &v = fullViewCursor_->Points();
        v.Clear();
        v.AddPoint({w.X1, p.Y});
        v.AddPoint({w.X2, p.Y});
        v.StartNewPart();
        v.AddPoint({p.X, w.Y1});
        v.AddPoint({p.X, w.Y2});
    }
    if (MouseDrawElements.Contains(mdCursorFrame)) {
        // The frame's half-size is half the aperture in pixels, converted to world units
        // separately for each axis. For example, an aperture of 10 gives 5 pixels on each side of
        // p.
        const int half = GlobalPreferences().Aperture / 2;
        const double hx = view->Grapher().ScreenDistToWorldX(half);
        const double hy = view->Grapher().ScreenDistToWorldY(half);
        TVyVector &v = cursorFrame_->Points();
        v.Clear();
        v.AddPoint({p.X - hx, p.Y - hy});
        v.AddPoint({p.X + hx, p.Y + hy});
    }
}

void TVyAction::DrawCursor(TVyBaseDrawBox *view)
{
    if (!CmdLine) return;
    if (!view) view = CmdLine->ActiveDrawBox();
    // The flag is set even when there is no view, so a later paint of the active view shows the
    // elements.
    cursorShown_ = true;
    if (view &&
        (MouseDrawElements.Contains(mdFullViewCursor) || MouseDrawElements.Contains(mdCursorFrame)))
        view->update();
}

void TVyAction::EraseCursor()
{
    // Erasing a cursor that is already hidden does not invalidate the view again.
    if (!cursorShown_) return;
    cursorShown_ = false;
    if (!CmdLine) return;
    if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
        view &&
        (MouseDrawElements.Contains(mdFullViewCursor) || MouseDrawElements.Contains(mdCursorFrame)))
        view->update();
}

void TVyAction::PaintCursor(TVyBaseDrawBox &view, QPainter &canvas)
{
    if (!cursorShown_ || !CmdLine) return;
    // The point counts guard against painting before SetCursorPosition has filled the elements.
    const bool cross = CmdLine->UseFullViewCursor && MouseDrawElements.Contains(mdFullViewCursor) &&
                       fullViewCursor_->Points().Count() == 4;
    const bool frame =
        MouseDrawElements.Contains(mdCursorFrame) && cursorFrame_->Points().Count() == 2;
    if (!cross && !frame) return;
    canvas.save();
    // XOR with a white cosmetic pen keeps the elements visible on any background.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(QPen(Qt::white, 0));
    canvas.setBrush(Qt::NoBrush);
    const TVyGrapher &g = view.Grapher();
    auto device = [&](const TVyPoint &p) {
        const TPoint d = g.WorldToScreen(p);
        return QPoint(d.X, d.Y);
    };
    if (cross) {
        const TVyVector &v = fullViewCursor_->Points();
        canvas.drawLine(device(v[0]), device(v[1]));
        canvas.drawLine(device(v[2]), device(v[3]));
    }
    if (frame) {
        const TVyVector &v = cursorFrame_->Points();
        // The two corners can map to any order on screen, and normalized turns them into a
        // rectangle with positive width and height.
        canvas.drawRect(QRect(device(v[0]), device(v[1])).normalized());
    }
    canvas.restore();
}

void TVyAction::SuspendOperation()
{
    EraseCursor();
    // The prompt is saved so that ContinueOperation can restore it after a nested action ends.
    SavedCaption = Caption;
    if (OnSuspendOperation) OnSuspendOperation(this);
}

void TVyAction::ContinueOperation()
{
    SetCaption(SavedCaption);
    // Resuming clears any status message left by the nested action.
    if (CmdLine) CmdLine->StatusMessage(QString());
    if (OnContinueOperation) OnContinueOperation(this);
    // The cursor is redrawn only after the action's own continue handler has restored its rubber.
    DrawCursor();
}

void TVyAction::UndoOperation()
{
    // The prompt is cleared first, so an OnUndo handler that sets its own prompt wins.
    SetCaption(QString());
    if (OnUndo) OnUndo(this);
}

void TVyAction::ParseInput(const QString &text)
{
    if (text.isEmpty() || !CmdLine) return;
    InputKind = ikNothing;
    // The flag is copied because the script can feed points that finish the action, and the
    // command line can free it before RunScript returns.
    const std::shared_ptr<const bool> alive = alive_;
    TVyCmdLineScrContext context(CmdLine->ActiveDrawBox(), CmdLine, this);
    const TVyScrRunResult result = RunScript(text, &context, false);
    // A failed script turns the raw text into text input, but only while the action still exists.
    if (result.code != 0 && *alive) {
        InputKind = ikText;
        InputString = text;
    }
}
