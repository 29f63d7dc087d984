// Two- and three-colour gradients over device rectangles. The bands are
// computed here; the canvas fills them in order.
#pragma once

#include <vector>

#include "framework/model/core/VyTypes.h"

struct TVyGradientBand {
    TRect Rect;    // filled in list order (later bands cover earlier ones)
    TColor Color;  // RGB
};

class TVyGradient {
public:
    TVyFillDirection Direction = fdTopBottom;
    TColor StartColor = clYellow;
    TColor MiddleColor = clNone;  // none: a two-colour gradient
    TColor EndColor = clWhite;

    // The bands that fill Rect.
    std::vector<TVyGradientBand> Bands(const TRect &rect) const;

    // The two-colour gradient of one rectangle (also used by the brush fills).
    static void AppendTwoColorBands(const TRect &rect, TVyFillDirection direction, TColor from,
                                    TColor to, std::vector<TVyGradientBand> &out);
};
