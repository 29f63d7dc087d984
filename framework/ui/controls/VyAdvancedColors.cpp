/*
 * Converts colours between RGB and HLS on the 0..240 scale (hue 0..239) and derives lighter or
 * darker variants. RGBToHLS and HLSToRGB use the usual HLS formulas, with Channel giving one RGB
 * component from a hue offset, and they round to the nearest integer. CalcAdvancedColor chains the
 * two conversions, changing only the lightness.
 */
#include "framework/ui/controls/VyAdvancedColors.h"

#include <algorithm>
#include <cmath>

#include "framework/model/drawing/VyColor.h"

namespace {

int RoundHalfEven(double v)
{
    // Under the default rounding mode, nearbyint rounds halves to even, so 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(v));
}

double Channel(double m1, double m2, double t)
{
    // The hue offset is wrapped into 0..1 first, because callers pass h + 1/3 and h - 1/3.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (6 * t < 1) return m1 + (m2 - m1) * 6 * t;
    if (2 * t < 1) return m2;
    if (3 * t < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - t) * 6;
    return m1;
}

}  // namespace

TVyHLS RGBToHLS(TColor rgb)
{
    // TColor keeps red in the low byte and blue in the third byte.
    const double r = (rgb & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = ((rgb >> 16) & 0xFF) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    double h = 0;
    double s = 0;
    if (mx != mn) {
        const double d = mx - mn;
        s = l >= 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
        if (mx == r)
            h = (g - b) / d;
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
        if (h < 0) h += 1;
    }
    // Pure red 0x0000FF gives l = 0.5, s = 1 / (2 - 1 - 0) = 1 and h = 0, so the result is {0,
    // 240, 120}.
    return {RoundHalfEven(239 * h), RoundHalfEven(240 * s), RoundHalfEven(240 * l)};
}

TColor HLSToRGB(int hv, int sv, int lv)
{
    const double h = hv / 239.0;
    const double s = sv / 240.0;
    const double l = lv / 240.0;
    int r, g, b;
    if (s == 0) {
        r = g = b = RoundHalfEven(255 * l);
    } else {
        const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
        const double m1 = 2 * l - m2;
        // From (0, 240, 120): m2 = 1 and m1 = 0; red reads Channel at t = 1/3, which is m2, so
        // 255; green at 0 gives 0; blue wraps to 2/3 and gives m1 = 0, which rebuilds 0x0000FF.
        r = RoundHalfEven(255 * Channel(m1, m2, h + 1.0 / 3));
        g = RoundHalfEven(255 * Channel(m1, m2, h));
        b = RoundHalfEven(255 * Channel(m1, m2, h - 1.0 / 3));
    }
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return clamp(r) | (clamp(g) << 8) | (clamp(b) << 16);
}

TColor CalcAdvancedColor(TColor color, TColor current, int percent, bool darken)
{
    if (percent == 0) return current;
    // With L = 120, the result is 130 without darken; with darken and percent 30 it is 100.
    TVyHLS hls = RGBToHLS(ColorToRGB(color));
    hls.L += 10;
    if (darken) hls.L = std::max(0, hls.L - percent);
    return HLSToRGB(hls.H, hls.S, hls.L);
}
