/*
 * Registers the area-tool commands, each bound to a factory that builds its action on whichever
 * command line runs it. A name must already be listed in the command table, or
 * RegisterCommandAction refuses it.
 */
#include "framework/view/commandtable/VyAreaToolCommands.h"

#include <memory>

#include "framework/view/areaselect/VyCircleSelectAction.h"
#include "framework/view/areaselect/VyPolygonSelectAction.h"
#include "framework/view/clipping/VySetClipAreaAction.h"
#include "framework/view/clipping/VySetPolygonClipAreaAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/guides/VyGuideLineAction.h"
#include "framework/view/guides/VyMoveGuideLineAction.h"
#include "framework/view/measuring/VyMeasuresAction.h"

namespace {

// The extra arguments are captured by value, so each call builds a fresh A from the command line's
// address followed by them. The command name handed to the factory is ignored.
template <typename A, typename... Args> TVyCommandFactory Make(Args... args)
{
    return [=](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<A>(&cmdLine, args...);
    };
}

}  // namespace

void RegisterAreaToolCommands()
{
    RegisterCommandAction(QStringLiteral("POLYGONSEL"), Make<TPolygonSelectAction>());
    RegisterCommandAction(QStringLiteral("CIRCLESEL"), Make<TCircleSelectAction>());
    RegisterCommandAction(QStringLiteral("MEASURES"), Make<TMeasuresAction>());
    // HGLINE passes 0 and VGLINE passes 1 to the same guideline action.
    RegisterCommandAction(QStringLiteral("HGLINE"), Make<TGuideLineAction>(0));
    RegisterCommandAction(QStringLiteral("VGLINE"), Make<TGuideLineAction>(1));
    RegisterCommandAction(QStringLiteral("MOVEGLINE"), Make<TMoveGuideLineAction>());
    RegisterCommandAction(QStringLiteral("SETCLIPAREA"), Make<TSetClipAreaAction>());
    RegisterCommandAction(QStringLiteral("CLIPPOLYAREA"), Make<TSetPolygonClipAreaAction>());
}
