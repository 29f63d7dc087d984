#include "framework/view/actions/VyDefaultActionInstall.h"

#include <memory>

#include "framework/view/actions/VyDefaultAction.h"
#include "framework/view/command/VyCmdLine.h"
#include "framework/view/command/VyHookedViewAction.h"

void InstallTheDefaultAction()
{
    SetDefaultActionFactory([](TVyCmdLine *cmdLine) -> std::unique_ptr<TVyAction> {
        auto inner = std::make_unique<TTheDefaultAction>();
        inner->DefaultCanTransform = cmdLine->DefaultCanTransform;
        return std::make_unique<TVyHookedViewAction>(cmdLine, std::move(inner));
    });
}
