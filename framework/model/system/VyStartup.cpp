/*
 * Keeps one create/free pair per global slot and runs them in fixed start and stop orders,
 * recording which slots were actually created so that only those are freed. StartFramework first
 * links the clipper and libraries, then creates the registered globals. If a create throws,
 * everything made so far is freed in stop order and the exception goes on, leaving g_started
 * false. Cursors load only under a QGuiApplication. StopFramework clears the flag before freeing,
 * so a second stop does nothing.
 */
#include "framework/model/system/VyStartup.h"

#include <QGuiApplication>

#include <array>

#include "framework/model/system/VyCursors.h"
#include "framework/model/spatial/VyPolygonClip.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/drawing/VyHatchList.h"
#include "framework/model/symbols/VySymbols.h"

namespace {

struct Registration {
    std::function<void()> create;
    std::function<void()> free;
    bool created = false;
};

std::array<Registration, gsGlobalSlotCount> &Registry()
{
    static std::array<Registration, gsGlobalSlotCount> registry;
    return registry;
}

constexpr TVyGlobalSlot kStartOrder[] = {gsTableLibrary, gsPreferences, gsSymbols,
                                         gsVectorFonts,  gsLineTypes,   gsRasterLineTypes,
                                         gsHatchList};
constexpr TVyGlobalSlot kStopOrder[] = {gsPreferences, gsSymbols,   gsVectorFonts,
                                        gsLineTypes,   gsHatchList, gsRasterLineTypes,
                                        gsTableLibrary};

bool g_started = false;

void FreeCreated()
{
    for (TVyGlobalSlot slot : kStopOrder) {
        Registration &r = Registry()[size_t(slot)];
        // Skipping uncreated slots lets a failed start free only what exists; the flag is cleared
        // before free runs, so a free that throws is not run again.
        if (!r.created) continue;
        r.created = false;
        if (r.free) r.free();
    }
}

}  // namespace

void RegisterFrameworkGlobal(TVyGlobalSlot Slot, std::function<void()> Create,
                             std::function<void()> Free)
{
    // An out-of-range slot is ignored instead of being written past the array.
    if (Slot < 0 || Slot >= gsGlobalSlotCount) return;
    Registration &r = Registry()[size_t(Slot)];
    r.create = std::move(Create);
    r.free = std::move(Free);
}

void StartFramework()
{
    if (g_started) return;
    InstallPolygonClipper();
    LinkRasterLineTypes();
    LinkSymbolLibraries();
    LinkHatchList();
    try {
        for (TVyGlobalSlot slot : kStartOrder) {
            Registration &r = Registry()[size_t(slot)];
            if (!r.create) continue;
            r.create();
            // Marked only after create returns, so a slot whose create threw is never freed.
            r.created = true;
        }
    } catch (...) {
        FreeCreated();
        throw;
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) LoadGISCursors();
    g_started = true;
}

void StopFramework()
{
    if (!g_started) return;
    g_started = false;
    FreeCreated();
    FreeGISCursors();
}

bool FrameworkStarted()
{
    return g_started;
}
