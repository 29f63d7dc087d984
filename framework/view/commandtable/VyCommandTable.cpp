/*
 * Holds the fixed list of command names with the start kind of each, a registry of factories that
 * build each command's action, and the dispatcher that runs a command by name. The registry is
 * filled lazily: the first call to register, query or execute a command installs this module's
 * built-in factories and calls the other modules' register functions. ExecuteTableCommand handles
 * UNDO and ZOOMALL itself; for any other name it builds the action and pushes it on the command
 * line. Helpers for choosing a picture file, adding a finished entity to the map and hit-testing a
 * point follow.
 */
#include "framework/view/commandtable/VyCommandTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/actions/VyRealTimeZoom.h"
#include "framework/view/actions/VyZoomActions.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyHookedViewAction.h"
#include "framework/view/commandtable/VyAreaToolCommands.h"
#include "framework/view/commandtable/VyCreationCommands.h"
#include "framework/view/commandtable/VyPictureCommands.h"
#include "framework/view/creation/VyCurveAndTextCommands.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/editing/VyEditingCommands.h"
#include "framework/view/modify/VyModifyCommands.h"

namespace {

// Only names listed here can be registered or executed. A listed name with no factory makes
// ExecuteTableCommand report it as handled without pushing anything. UNDO and ZOOMALL, the only
// csAtOnce entries, are run directly by the dispatcher.
const std::vector<TVyCommandInfo> kTable = {
    {"CIRCLE2P", csClearing},       {"ARCSE", csClearing},        {"ARCFCS", csClearing},
    {"CIRCLE3P", csClearing},       {"CIRCLECR", csClearing},     {"RICHTEXT", csClearing},
    {"MEASURES", csClearing},       {"DIMHORZ", csClearing},      {"DIMVERT", csClearing},
    {"DIMPARALL", csClearing},      {"BREAK", csClearing},        {"TRIM", csClearing},
    {"EXTEND", csClearing},         {"FILLET", csClearing},       {"DROP", csClearing},
    {"CUSTOMCLICK", csClearing},    {"MARKER", csClearing},       {"REALTIMEZOOM", csStacked},
    {"REALTIMEZOOMB", csStacked},   {"POLYGONSEL", csStacked},    {"ZOOMIN", csStacked},
    {"ZOOMOUT", csStacked},         {"ZOOMWIN", csStacked},       {"SCROLL", csStacked},
    {"CIRCLESEL", csStacked},       {"SELPLINE", csStacked},      {"GRIDORIGIN", csStacked},
    {"SELECT", csStacked},          {"HINTS", csStacked},         {"MIRROR", csClearing},
    {"COPY", csClearing},           {"BUFFEROFFSET", csClearing}, {"OFFSET", csClearing},
    {"MOVE", csClearing},           {"SCALE", csClearing},        {"SCALEX", csClearing},
    {"SCALEY", csClearing},         {"ROTATE", csClearing},       {"RESHAPE", csClearing},
    {"DRAG&DROP", csClearing},      {"PICTUREREF", csClearing},   {"PERSISTBITMAP", csClearing},
    {"CUSTOMPICTURE", csClearing},  {"BANDSBITMAP", csClearing},  {"INSERT", csClearing},
    {"NODE", csClearing},           {"NODELINK", csClearing},     {"POINT", csClearing},
    {"LINE", csClearing},           {"PLINE", csClearing},        {"POLYGON", csClearing},
    {"FIGURE", csClearing},         {"SKETCH", csClearing},       {"ARC", csClearing},
    {"ELLIPSE", csClearing},        {"SPLINE", csClearing},       {"RECTANGLE", csClearing},
    {"ROUNDR", csClearing},         {"TABLE", csClearing},        {"SYMBOL", csClearing},
    {"TEXTSYMBOL", csClearing},     {"UNDO", csAtOnce},           {"PAN", csStacked},
    {"POLYGONBUFFER", csClearing},  {"HGLINE", csClearing},       {"VGLINE", csClearing},
    {"ZOOMALL", csAtOnce},          {"TEXT", csClearing},         {"JUSTIFTEXT", csClearing},
    {"FITTEDTEXT", csClearing},     {"BANNER", csClearing},       {"CALLOUTTEXT", csClearing},
    {"BULLETLEADER", csClearing},   {"TTBANNER", csClearing},     {"TTCALLOUTTEXT", csClearing},
    {"TTBULLETLEADER", csClearing}, {"MOVEGLINE", csClearing},    {"CLIP", csClearing},
    {"SETCLIPAREA", csClearing},    {"CLIPPOLYAREA", csClearing},
};

// A linear, case-sensitive scan that stops at the first match and returns null when the name is
// absent.
const TVyCommandInfo *Find(const QString &name)
{
    for (const TVyCommandInfo &info : kTable)
        if (name == QLatin1String(info.Name)) return &info;
    return nullptr;
}

// A function-local static, so the map exists on first use whatever order other modules' static
// initialisers run in.
std::map<QString, TVyCommandFactory> &Factories()
{
    static std::map<QString, TVyCommandFactory> factories;
    return factories;
}

// The view action is built from args alone and then wrapped in a TVyHookedViewAction bound to the
// command line.
template <typename A, typename... Args> TVyCommandFactory ViewAction(Args... args)
{
    return [=](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<TVyHookedViewAction>(&cmdLine, std::make_unique<A>(args...));
    };
}

// The factories of this module, set once unless another module set the
// name before.
void RegisterBuiltins()
{
    // The flag is set before anything is registered. The module functions called at the end go
    // through RegisterCommandAction, which calls back here, and this way they return at once
    // instead of recursing.
    static bool done = false;
    if (done) return;
    done = true;
    // try_emplace leaves an entry already present untouched, whereas RegisterCommandAction
    // overwrites. A module function called at the end therefore replaces a put made here for the
    // same name.
    auto put = [](const char *name, TVyCommandFactory f) {
        Factories().try_emplace(QString::fromLatin1(name), std::move(f));
    };
    put("ZOOMIN", ViewAction<TZoomInOutAction>(0));
    put("ZOOMOUT", ViewAction<TZoomInOutAction>(1));
    put("ZOOMWIN", ViewAction<TZoomWindowAction>());
    put("SCROLL", [](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
        // With no active view, the action is built with a null map.
        TVyBaseDrawBox *view = cmdLine.ActiveDrawBox();
        auto action = std::make_unique<THandScrollAction>(view ? view->GIS() : nullptr);
        // The flag is read on each call, so later changes to it are seen. This relies on the
        // command line outliving the action.
        action->DynamicUpdate = [&cmdLine] { return cmdLine.DynamicUpdate; };
        return std::make_unique<TVyHookedViewAction>(&cmdLine, std::move(action));
    });
    // Returns a factory per form: true builds the bitmap form TRealTimeZoomActionB, false the
    // plain TRealTimeZoomAction.
    auto realTime = [](bool bitmapForm) {
        return [bitmapForm](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
            TVyBaseDrawBox *view = cmdLine.ActiveDrawBox();
            TVyBaseGIS *gis = view ? view->GIS() : nullptr;
            std::unique_ptr<TVyViewAction> action;
            if (bitmapForm)
                action = std::make_unique<TRealTimeZoomActionB>(gis);
            else
                action = std::make_unique<TRealTimeZoomAction>(gis);
            return std::make_unique<TVyHookedViewAction>(&cmdLine, std::move(action));
        };
    };
    put("REALTIMEZOOM", realTime(false));
    put("REALTIMEZOOMB", realTime(true));
    put("PAN", ViewAction<TPanningAction>());
    // Each creation command is put like the builtins above, so a name already present keeps its
    // earlier factory.
    for (auto &[name, factory] : CreationCommandFactories()) put(name, std::move(factory));
    RegisterEditingCommands();
    RegisterCurveAndTextCommands();
    RegisterAreaToolCommands();
    RegisterModifyCommands();
    RegisterPictureCommands();
}

}  // namespace

const std::vector<TVyCommandInfo> &CommandTable()
{
    return kTable;
}

// Unknown names are rejected before anything is registered. The builtins go in first, so this
// factory replaces any built-in one for the name.
bool RegisterCommandAction(const QString &name, TVyCommandFactory factory)
{
    if (!Find(name)) return false;
    RegisterBuiltins();
    Factories()[name] = std::move(factory);
    return true;
}

// UNDO and ZOOMALL count as having an action without a factory, because the dispatcher runs them
// itself. An empty std::function counts as no factory.
bool CommandHasAction(const QString &name)
{
    RegisterBuiltins();
    if (name == QLatin1String("UNDO") || name == QLatin1String("ZOOMALL")) return true;
    auto it = Factories().find(name);
    return it != Factories().end() && it->second;
}

// Returns false only for an unlisted or disabled name. True means handled, even when nothing ran:
// no view, no map, hidden guidelines, no factory, or a factory that returned null.
bool ExecuteTableCommand(TVyCmdLine &cmdLine, const QString &name, const QString &actionID)
{
    const TVyCommandInfo *info = Find(name);
    if (!info || cmdLine.IsCommandDisabled(name)) return false;
    RegisterBuiltins();
    TVyBaseDrawBox *view = cmdLine.ActiveDrawBox();
    if (!view || !view->GIS()) return true;
    if (name == QLatin1String("UNDO")) {
        // The running action undoes its own last step; a current action must exist here.
        cmdLine.CurrentAction()->UndoOperation();
        return true;
    }
    if (name == QLatin1String("ZOOMALL")) {
        view->ZoomToExtension();
        cmdLine.Clear();
        return true;
    }
    // MOVEGLINE does nothing while guidelines are hidden.
    if (name == QLatin1String("MOVEGLINE") && !view->GIS()->ShowGuidelines) return true;
    auto it = Factories().find(name);
    if (it == Factories().end() || !it->second) return true;
    std::unique_ptr<TVyAction> action = it->second(cmdLine, name);
    if (!action) return true;
    // Only csClearing entries clear the command line; csStacked ones are pushed on top of the
    // running action.
    cmdLine.Push(std::move(action), info->Start == csClearing, name, actionID);
    return true;
}

// ---------------------------------------------------------------------------

QString OpenPictureFileDialog(const QString &initialDir, const QString &filter, int kind)
{
    // With no filter given, kind picks one: 0 raster images, 1 blocks, anything else pictures.
    // Each filter is a list of "description|pattern" pairs.
    QString f = filter;
    if (f.isEmpty()) {
        switch (kind) {
        case 0:
            f = QStringLiteral("Windows Bitmaps (*.BMP)|*.BMP|ESRI Band Interleaved by Line "
                               "(*.BIL)|*.BIL|TIFF files (*.TIF)|*.TIF");
            break;
        case 1: f = QStringLiteral("VyGIS blocks (*.VDB)|*.VDB"); break;
        default:
            f = QStringLiteral("Windows Bitmap (*.BMP)|*.BMP|Jpeg (*.JPG) |*.JPG|Windows "
                               "Metafile (*.WMF)|*.WMF|Windows Enhanced Metafile "
                               "(*.EMF)|*.EMF|Windows ICON files (*.ICO)|*.ICO");
            break;
        }
    }
    // Normalised once, so the chosen file's folder can be compared as a cleaned path,
    // case-insensitively.
    const QString wanted = QDir::cleanPath(QDir::fromNativeSeparators(initialDir));
    // Asks again until the user cancels, which returns an empty string, or picks an existing file
    // directly in that folder. A file in a subfolder is refused.
    for (;;) {
        const QString file = Dialogs().OpenFileName(QString(), initialDir, f);
        if (file.isEmpty()) return QString();
        const QFileInfo info(file);
        if (info.exists() &&
            QDir::cleanPath(info.absolutePath()).compare(wanted, Qt::CaseInsensitive) == 0)
            return file;
        ShowErrorBox(QStringLiteral("You must select the file on the common subdir only !"));
    }
}

// Returns 0 for a null or invalid entity, -1 when there is no view, and otherwise the view's
// record number. The entity is released whenever it gets past the validity check, with or without
// a view.
int32_t AddEntityToCurrentLayer(TVyCmdLine &cmdLine, std::unique_ptr<TVyEntity> &entity)
{
    if (!entity || !entity->IsValid()) return 0;
    TVyBaseDrawBox *view = cmdLine.ActiveDrawBox();
    int32_t recno = -1;
    if (entity->EntityID() == idPreview) {
        // A map frame takes the scale of its window at its drawn size.
        auto &frame = static_cast<TVyPreviewEntity &>(*entity);
        const TVyRect w = frame.MapWindow();
        // The window is only re-applied when it has positive width and height.
        if (w.X1 < w.X2 && w.Y1 < w.Y2) frame.SetWindow(w);
    }
    entity->UpdateExtension();
    if (view) recno = view->AddEntity(QString(), entity.get());
    cmdLine.PaintDrawBoxes();
    if (view) {
        // d is 5 pixels in world units, added on every side. For example, at 0.2 world units per
        // pixel d is 1, and an extent of (10,10,20,20) repaints (9,9,21,21).
        const double d = std::abs(view->Grapher().ScreenDistToWorldY(5));
        const TVyRect e = entity->Extent();
        cmdLine.RepaintDrawBoxesRect({e.X1 - d, e.Y1 - d, e.X2 + d, e.Y2 + d});
    }
    entity.reset();
    return recno;
}

bool IsPointNearEntity(TVyCmdLine &cmdLine, int aperture, const TVyPoint &p, TVyEntity &entity)
{
    TVyBaseDrawBox *view = cmdLine.ActiveDrawBox();
    if (!view) return false;
    // The tolerance is the larger axis distance for half the aperture, times √2. For example, with
    // aperture 8, h is 4; if 4 pixels span 2 world units, d is about 2.83.
    const int h = aperture / 2;
    const double d = std::max(std::abs(view->Grapher().ScreenDistToWorldX(h)),
                              std::abs(view->Grapher().ScreenDistToWorldY(h))) *
                     std::sqrt(2.0);
    double distance = 0;
    int picked = 0;
    const int code = entity.PointCode(p, distance, true, true, d, picked);
    // Near means PointCode reports at least pcInside and the measured distance does not exceed d.
    return code >= pcInside && distance <= d;
}
