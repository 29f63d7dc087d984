/*
 * Converts a screen-length unit to whole pixels at a given dpi; inches, and any other unit, give
 * dpi itself.
 */
#include "framework/view/views/VyScaleUnits.h"

#include <cmath>

int ScaleUnitPixels(TVyScaleUnits units, int dpi)
{
    switch (units) {
    case suMms: return int(std::lround(dpi / 25.4));
    case suCms: return int(std::lround(dpi / 2.54));
    default: return dpi;
    }
}
