/*
 * Keeps the installed factory in a function-local static; MakeMeasureBalloon calls it only when
 * one is set.
 */
#include "framework/view/measuring/VyMeasureBalloon.h"

namespace {

TVyMeasureBalloonFactory &Factory()
{
    static TVyMeasureBalloonFactory factory;
    return factory;
}

}  // namespace

void SetMeasureBalloonFactory(TVyMeasureBalloonFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<TVyMeasureBalloon> MakeMeasureBalloon()
{
    return Factory() ? Factory()() : nullptr;
}
