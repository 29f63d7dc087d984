#include "framework/view/modify/VyModifyCommands.h"

#include "framework/model/system/VyPreferences.h"
#include "framework/view/command/VyCmdLine.h"
#include "framework/view/commands/VyCommandTable.h"
#include "framework/view/modify/VyBreakAction.h"

namespace {

template <typename Action> TVyCommandFactory WithAperture()
{
    return [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<Action>(&c, GlobalPreferences().Aperture);
    };
}

}  // namespace

void RegisterModifyCommands()
{
    RegisterCommandAction(QStringLiteral("BREAK"), WithAperture<TBreakAction>());
}
