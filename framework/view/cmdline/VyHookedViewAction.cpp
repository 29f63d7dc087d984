/*
 * Wraps a view action as a command-line action. Each event handler forwards to the wrapped action
 * on the command line's active view, then copies its finished state and prompt back. Paint
 * handlers use the view being painted rather than the active view, since each served view paints
 * in turn.
 */
#include "framework/view/cmdline/VyHookedViewAction.h"

#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"

TVyHookedViewAction::TVyHookedViewAction(TVyCmdLine *cmdLine, std::unique_ptr<TVyViewAction> inner)
    : TVyAction(cmdLine), inner_(std::move(inner))
{
    // The caption starts as the wrapped action's prompt; Sync keeps the two matching after every
    // event.
    Caption = inner_->Prompt;
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                         double wx, double wy) {
        // Sync runs even when there is no active view to forward to.
        if (TVyBaseDrawBox *view = View()) inner_->MouseDown(*view, button, shift, x, y, wx, wy);
        Sync();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers shift, int x, int y, double wx, double wy) {
        if (TVyBaseDrawBox *view = View()) inner_->MouseMove(*view, shift, x, y, wx, wy);
        Sync();
    };
    OnMouseUp = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                       double wx, double wy) {
        if (TVyBaseDrawBox *view = View()) inner_->MouseUp(*view, button, shift, x, y, wx, wy);
        Sync();
    };
    OnKeyDown = [this](void *, int &key, Qt::KeyboardModifiers shift) {
        if (TVyBaseDrawBox *view = View()) inner_->KeyDown(*view, key, shift);
        Sync();
    };
    OnKeyUp = [this](void *, int &key, Qt::KeyboardModifiers shift) {
        if (TVyBaseDrawBox *view = View()) inner_->KeyUp(*view, key, shift);
        Sync();
    };
    OnDblClick = [this](void *) {
        if (TVyBaseDrawBox *view = View()) inner_->DblClick(*view);
        Sync();
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        inner_->Paint(*static_cast<TVyBaseDrawBox *>(sender), canvas);
    };
    OnPaintLocked = [this](void *sender, QPainter &canvas) {
        return inner_->PaintLocked(*static_cast<TVyBaseDrawBox *>(sender), canvas);
    };
}

TVyHookedViewAction::~TVyHookedViewAction() = default;

TVyBaseDrawBox *TVyHookedViewAction::View() const
{
    // No command line means no view, and the handlers then forward nothing.
    return CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
}

void TVyHookedViewAction::Sync()
{
    // Finished is copied one way: once the wrapped action finishes, so does this one. The caption
    // is rewritten only when the prompt has changed.
    if (inner_->Finished) Finished = true;
    if (inner_->Prompt != Caption) SetCaption(inner_->Prompt);
}
