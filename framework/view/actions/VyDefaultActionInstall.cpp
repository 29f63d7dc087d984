/*
 * Registers how every command line builds its idle action, plus three named commands. The factory
 * makes a TTheDefaultAction, copies the command line's DefaultCanTransform into it, and wires its
 * snapping and status callbacks to that command line. It then wraps the action in a
 * TVyHookedViewAction, and the command entries wrap their own actions the same way. The lambdas
 * dereference the captured command line each time they run, so the action holding them must not
 * outlive it.
 */
#include "framework/view/actions/VyDefaultActionInstall.h"

#include <memory>

#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/actions/VyDefaultAction.h"
#include "framework/view/actions/VySelectActions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyHookedViewAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyEntityClickAction.h"

void InstallTheDefaultAction()
{
    SetDefaultActionFactory([](TVyCmdLine *cmdLine) -> std::unique_ptr<TVyAction> {
        auto inner = std::make_unique<TTheDefaultAction>();
        inner->DefaultCanTransform = cmdLine->DefaultCanTransform;
        // GetSnappedPoint runs with CurrentPoint moved to the given cursor, and the saved point is
        // put back afterwards. Asking for a snap therefore leaves the command line's own current
        // point unchanged.
        inner->SnappedPoint = [cmdLine](const TVyPoint &cursor) {
            // The snapped point as if the cursor stood at cursor.
            const TVyPoint saved = cmdLine->CurrentPoint;
            cmdLine->CurrentPoint = cursor;
            TVyPoint p = cursor;
            cmdLine->GetSnappedPoint(p);
            cmdLine->CurrentPoint = saved;
            return p;
        };
        inner->IsSnapping = [cmdLine] { return cmdLine->IsSnapping(); };
        inner->OnStatusMessage = [cmdLine](const QString &text) { cmdLine->StatusMessage(text); };
        return std::make_unique<TVyHookedViewAction>(cmdLine, std::move(inner));
    });
    RegisterCommandAction(QStringLiteral("SELECT"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              // The aperture is read from the preferences each time SELECT runs,
                              // so a changed preference takes effect from the next run.
                              auto action = std::make_unique<TVyHookedViewAction>(
                                  &cmdLine,
                                  std::make_unique<TSelectAction>(GlobalPreferences().Aperture));
                              // Nothing is stacked over a running selection.
                              action->CanBeSuspended = false;
                              action->Cursor = crDrawCross;
                              action->MouseDrawElements = {mdCursor, mdFullViewCursor};
                              return action;
                          });
    RegisterCommandAction(QStringLiteral("GRIDORIGIN"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              TVyBaseDrawBox *view = cmdLine.ActiveDrawBox();
                              // With no active view there is no grid to change, so no action is
                              // made and nullptr is returned.
                              if (!view) return nullptr;
                              auto action = std::make_unique<TVyHookedViewAction>(
                                  &cmdLine,
                                  std::make_unique<TChangeGridOriginAction>(view->GridInfo));
                              // The new origin is placed by a click, so object snap and AccuDraw
                              // are switched on for this action to let that click snap.
                              action->CanDoOsnap = true;
                              action->CanDoAccuDraw = true;
                              action->Cursor = crDrawCross;
                              action->MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
                              return action;
                          });
    RegisterCommandAction(QStringLiteral("CUSTOMCLICK"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TVyHookedViewAction>(
                                  &cmdLine, std::make_unique<TCustomClickAction>());
                          });
}
