/*
 * Holds the process's one set of drawing caches behind a lazily created pointer; after
 * FreeDrawingCaches destroys it, the next DrawingCaches call builds a fresh, empty one.
 */
#include "framework/model/system/VyDrawingCaches.h"

#include <memory>

namespace {
std::unique_ptr<TVyDrawingCaches> &Global()
{
    static std::unique_ptr<TVyDrawingCaches> caches;
    return caches;
}
}  // namespace

void TVyDrawingCaches::Clear()
{
    PictureCache.Clear();
    BandsCache.Clear();
    BlockCache.Clear();
}

TVyDrawingCaches &DrawingCaches()
{
    if (!Global()) Global() = std::make_unique<TVyDrawingCaches>();
    return *Global();
}

void FreeDrawingCaches()
{
    Global().reset();
}
