#include "framework/view/actions/VyDefaultActionInstall.h"

#include <memory>

#include "framework/model/system/VyPreferences.h"
#include "framework/view/actions/VyDefaultAction.h"
#include "framework/view/actions/VySelectActions.h"
#include "framework/view/command/VyCmdLine.h"
#include "framework/view/command/VyHookedViewAction.h"
#include "framework/view/commands/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyEntityClickAction.h"

void InstallTheDefaultAction()
{
    SetDefaultActionFactory([](TVyCmdLine *cmdLine) -> std::unique_ptr<TVyAction> {
        auto inner = std::make_unique<TTheDefaultAction>();
        inner->DefaultCanTransform = cmdLine->DefaultCanTransform;
        return std::make_unique<TVyHookedViewAction>(cmdLine, std::move(inner));
    });
    RegisterCommandAction(QStringLiteral("SELECT"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TVyHookedViewAction>(
                                  &cmdLine,
                                  std::make_unique<TSelectAction>(GlobalPreferences().Aperture));
                          });
    RegisterCommandAction(QStringLiteral("GRIDORIGIN"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              TVyBaseDrawBox *view = cmdLine.ActiveDrawBox();
                              if (!view) return nullptr;
                              return std::make_unique<TVyHookedViewAction>(
                                  &cmdLine,
                                  std::make_unique<TChangeGridOriginAction>(view->GridInfo));
                          });
    RegisterCommandAction(QStringLiteral("CUSTOMCLICK"),
                          [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
                              return std::make_unique<TVyHookedViewAction>(
                                  &cmdLine, std::make_unique<TCustomClickAction>());
                          });
}
