#include "framework/view/editing/VyEditingCommands.h"

#include "framework/model/system/VyPreferences.h"
#include "framework/view/command/VyCmdLine.h"
#include "framework/view/commands/VyCommandTable.h"
#include "framework/view/editing/VyBufferActions.h"
#include "framework/view/editing/VyClipPolyAction.h"
#include "framework/view/reshape/VyReshapeEntityAction.h"

void RegisterEditingCommands()
{
    RegisterCommandAction(QStringLiteral("RESHAPE"),
                          [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TReshapeEntityAction>(
                                  &c, GlobalPreferences().Aperture);
                          });
    RegisterCommandAction(QStringLiteral("SELPLINE"),
                          [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TBufferSelectAction>(&c);
                          });
    RegisterCommandAction(QStringLiteral("POLYGONBUFFER"),
                          [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TPolygonFromBufferAction>(&c);
                          });
    RegisterCommandAction(QStringLiteral("CLIP"),
                          [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TClipPolyAction>(&c);
                          });
}
