// Physical units of a scale interval on the screen.
#pragma once

#include "framework/model/core/VyTypes.h"

// Whole pixels of one unit at dpi pixels per inch: an inch is dpi, a
// millimetre dpi / 25.4 and a centimetre dpi / 2.54, rounded.
int ScaleUnitPixels(TVyScaleUnits units, int dpi);
