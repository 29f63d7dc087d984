/*
 * Owns the process-wide preferences: the constructor sets the hint colour and font, then
 * ResetDefaults sets the styles and limits. A static initialiser registers creation and freeing
 * with the framework's start-up. GlobalPreferences creates an instance on first use for code that
 * runs without start-up, and freeing the preferences also frees the drawing caches.
 */
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyDrawingCaches.h"

#include <memory>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyMessageFont.h"
#include "framework/model/system/VyStartup.h"

TVyPreferences::TVyPreferences() : HintColor(clInfoBk), HintFont(NewMessageFont())
{
    ResetDefaults();
}

void TVyPreferences::ResetDefaults()
{
    DefaultPen = TVyPenTool();
    DefaultPen.Style = 1;
    DefaultSymbol = TVySymbolTool();
    DefaultSymbol.Height = -10.0;
    DefaultFont.Name = QStringLiteral("txt");
    DefaultFont.Height = 12.0;
    DefaultTTFont.Name = DefaultFontName();
    DefaultTTFont.Height = 12.0;
    ShowTexts = true;
    SelectionPen = TVyPenTool();
    SelectionPen.Style = 1;
    SelectionPen.Color = clRed;
    SelectionBrush = TVyBrushTool();
    SelectionBrush.Pattern = 1;
    SelectionBrush.ForeColor = clYellow;
    GripSize = 10;
    Aperture = 8;
    MinVisiblePermille = 5;
    OverviewMinVisiblePermille = 5;
    SplinePoints = 100;
    EllipsePoints = 50;
    ArcPoints = 20;
    BezierPoints = 50;
    ViewHistoryDepth = 10;
    PickInsideClosed = true;
}

namespace {
std::unique_ptr<TVyPreferences> &Global()
{
    static std::unique_ptr<TVyPreferences> instance;
    return instance;
}

// Start-up creates the preferences first and shutdown frees them first.
const bool kRegistered = [] {
    // Runs once, during the dynamic initialisation of this file's globals, so the registration
    // needs no explicit call.
    RegisterFrameworkGlobal(gsPreferences, CreateGlobalPreferences, FreeGlobalPreferences);
    return true;
}();
}  // namespace

TVyPreferences &GlobalPreferences()
{
    if (!Global()) Global() = std::make_unique<TVyPreferences>();
    return *Global();
}

void CreateGlobalPreferences()
{
    // Replaces any instance already there, including one made on first use, with a fresh one.
    Global() = std::make_unique<TVyPreferences>();
}

void FreeGlobalPreferences()
{
    Global().reset();
    // The drawing caches go with the preferences, so a later DrawingCaches call starts with empty
    // caches.
    FreeDrawingCaches();
}
