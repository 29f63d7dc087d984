/*
 * Registers the "HINTS" command. Each run wraps a fresh TShowHintAction in a TVyHookedViewAction
 * on the calling command line, with a hand-point cursor and the cursor and its frame drawn at the
 * mouse.
 */
#include "framework/ui/hints/VyHintCommand.h"

#include <memory>

#include "framework/model/system/VyCursors.h"
#include "framework/ui/hints/VyShowHintAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyHookedViewAction.h"
#include "framework/view/commandtable/VyCommandTable.h"

void RegisterHintCommand()
{
    RegisterCommandAction(QStringLiteral("HINTS"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              auto action = std::make_unique<TVyHookedViewAction>(
                                  &cmdLine, std::make_unique<TShowHintAction>());
                              // Only the wrapper gets cursor settings; the wrapped hint action
                              // sets just its prompt and balloon.
                              action->Cursor = crHandPoint;
                              action->MouseDrawElements = {mdCursor, mdCursorFrame};
                              return action;
                          });
}
