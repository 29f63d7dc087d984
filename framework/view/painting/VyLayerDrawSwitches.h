// The drawing switches a layer's header gives the painter: visibility,
// direct painting, entities held in memory, the style overrides and the
// text settings. Native layers read them from their header bytes; other
// kinds through their settings object.
#pragma once

#include <cstdint>

class TVyBaseLayer;

struct TVyLayerDrawSwitches {
    bool Visible = true;
    bool DirectPaint = false;
    bool InMemory = false;
    bool OverrideSymbol = false;
    bool OverridePen = false;
    bool OverrideBrush = false;
    bool OverrideFont = false;
    // Any of the header bytes 212..216 is non-zero.
    bool AnyOverride = false;
    bool TextShadow = false;
    uint8_t TextScreenSize = 0;
};

TVyLayerDrawSwitches ReadLayerDrawSwitches(TVyBaseLayer &layer);
