// The one global holder of default styles and limits that the whole
// framework reads (settings only; the drawing caches are VyDrawingCaches).
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyTypes.h"

class TVyBlock;

class TVyPreferences {
public:
    // Creates the tools and hint font, sets the values that
    // ResetDefaults leaves alone, then calls ResetDefaults.
    TVyPreferences();

    // Sets DefaultPen, DefaultSymbol, DefaultFont, DefaultTTFont, ShowTexts,
    // SelectionPen, SelectionBrush, GripSize, Aperture, MinVisiblePermille,
    // OverviewMinVisiblePermille, SplinePoints, EllipsePoints, ArcPoints,
    // BezierPoints, ViewHistoryDepth and PickInsideClosed to their defaults.
    void ResetDefaults();

    TVyPenTool DefaultPen;
    TVyBrushTool DefaultBrush;
    TVySymbolTool DefaultSymbol;
    TVyFontTool DefaultFont;
    TVyFontTool DefaultTTFont;
    TVyPenTool SelectionPen;
    TVyBrushTool SelectionBrush;
    double DirectionMarkSize = 0.0;
    int32_t ViewHistoryDepth = 10;
    bool RoundBufferJoints = true;
    int32_t PointMarkerDivisor = 48;
    int32_t PointMarkerExtra = 0;
    bool UseBlockCache = false;
    bool UsePictureCache = true;
    bool UseBandsCache = false;
    int32_t BandsBufferSize = 65535;
    int32_t GripSize = 10;
    int32_t Aperture = 8;
    int32_t MinVisiblePermille = 5;
    int32_t OverviewMinVisiblePermille = 5;
    bool ShowTexts = true;
    bool PickInsideClosed = true;
    int32_t SplinePoints = 100;
    int32_t ArcPoints = 20;
    int32_t BezierPoints = 50;
    int32_t EllipsePoints = 50;
    QString CommonFolder;
    TVyPoint ReferencePoint = InvalidPoint;
    bool PrintPatternsAsBrush = false;
    TColor HintColor;
    QFont HintFont;
    uint8_t DefaultArcKind = 0;
    uint8_t ShadowDirection = 0;
    TColor ShadowColor = 0xC0C0C0;
    int32_t ShadowOffset = 1;
    bool AntialiasTrueType = false;
    // Blocks the program keeps in memory; the block pickers list them after
    // the block files of the common folder.
    std::vector<std::shared_ptr<TVyBlock>> PreloadedBlocks;
};

// The process's preferences. Start-up creates them (CreateGlobalPreferences)
// and shutdown frees them; code that runs without start-up (tools, tests)
// gets an instance created on first use.
TVyPreferences &GlobalPreferences();
void CreateGlobalPreferences();
void FreeGlobalPreferences();
