// Lightness helpers of the flat controls: HLS conversions on the 0..240
// scale (hue 0..239) and the darkened border colours derived from a
// parent's colour.
#pragma once

#include <QString>

#include "framework/model/core/VyTypes.h"

// Every framework control publishes this read-only text.
inline const QString VyControlsAbout = QStringLiteral("Ustravi GIS framework 2.0");

struct TVyHLS {
    int H = 0;
    int S = 0;
    int L = 0;
};

TVyHLS RGBToHLS(TColor rgb);
TColor HLSToRGB(int h, int s, int l);

// Percent 0 answers Current; otherwise Color's lightness + 10, less Percent
// when Darken (never below 0), rebuilt with the same hue and saturation.
TColor CalcAdvancedColor(TColor color, TColor current, int percent, bool darken);
