/*
 * Registers the four modify commands with the command table. Every command uses the same factory,
 * which builds the action with the global preferences' aperture as it is when the command runs. A
 * null result tells the table that the action refused to start.
 */
#include "framework/view/modify/VyModifyCommands.h"

#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/modify/VyBreakAction.h"
#include "framework/view/modify/VyExtendAction.h"
#include "framework/view/modify/VyFilletAction.h"
#include "framework/view/modify/VyTrimAction.h"

namespace {

// An action its constructor refused (TRIM or EXTEND without exactly one
// selected edge) is never pushed.
template <typename Action> TVyCommandFactory WithAperture()
{
    // The command's argument text is ignored. The aperture is read from the preferences each time
    // the command starts, not when it is registered.
    return [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        auto action = std::make_unique<Action>(&c, GlobalPreferences().Aperture);
        // A constructor refuses by setting Finished; such an action is destroyed here as soon as
        // the factory returns.
        if (action->Finished) return nullptr;
        return action;
    };
}

}  // namespace

void RegisterModifyCommands()
{
    RegisterCommandAction(QStringLiteral("BREAK"), WithAperture<TBreakAction>());
    RegisterCommandAction(QStringLiteral("TRIM"), WithAperture<TTrimAction>());
    RegisterCommandAction(QStringLiteral("EXTEND"), WithAperture<TExtendAction>());
    RegisterCommandAction(QStringLiteral("FILLET"), WithAperture<TFilletAction>());
}
