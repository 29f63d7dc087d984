/*
 * Keeps the process-wide hatch list behind a function-local unique_ptr and registers its create
 * and free functions during static initialisation.
 */
#include "framework/model/drawing/VyHatchList.h"

#include "framework/model/system/VyStartup.h"

namespace {
std::unique_ptr<TVyHatchList> &Global()
{
    static std::unique_ptr<TVyHatchList> instance;
    return instance;
}

const bool kRegistered = [] {
    RegisterFrameworkGlobal(gsHatchList, CreateGlobalHatchList, FreeGlobalHatchList);
    return true;
}();
}  // namespace

TVyHatchList *GlobalHatchList()
{
    return Global().get();
}

void CreateGlobalHatchList()
{
    Global() = std::make_unique<TVyHatchList>();
}

void FreeGlobalHatchList()
{
    // Cleared before reset so the held objects are freed explicitly.
    if (Global()) Global()->Clear();
    Global().reset();
}

void LinkHatchList() {}
