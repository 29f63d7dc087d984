/*
 * Splits a device rectangle into solid-colour bands that approximate a gradient when they are
 * filled in list order. AppendTwoColorBands handles one colour pair over one rectangle. It
 * produces either up to 256 strips along an axis or nested rectangles shrinking toward the centre.
 * For a middle colour, Bands splits the rectangle at its midpoint and calls AppendTwoColorBands
 * once for each half.
 */
#include "framework/model/drawing/VyGradient.h"

#include <cstdint>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyGeometry.h"

namespace {

int Red(TColor c)
{
    return c & 0xFF;
}
int Green(TColor c)
{
    return (c >> 8) & 0xFF;
}
int Blue(TColor c)
{
    return (c >> 16) & 0xFF;
}
TColor Rgb(int r, int g, int b)
{
    return TColor(r | (g << 8) | (b << 16));
}

// a * b / c rounded half away from zero, as the device helpers compute it.
int MulDiv(int a, int b, int c)
{
    // The product is taken in 64 bits so it cannot overflow int. For example, MulDiv(1, 255, 2) =
    // (255 + 1) / 2 = 128, and MulDiv(1, -255, 2) = -128.
    const int64_t p = int64_t(a) * b;
    const bool negative = (p < 0) != (c < 0);
    const int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -int64_t(c) : c;
    const int64_t q = (ap + ac / 2) / ac;
    return int(negative ? -q : q);
}

// The colour at step i of n from `from` to `to` (each channel by MulDiv).
TColor StepColor(TColor from, TColor to, int i, int n)
{
    if (n <= 0) return from;  // a single band has the start colour
    // Example: a channel going from 0 to 255 over n = 3 takes the values 0, 85, 170 and 255 at i =
    // 0..3.
    auto channel = [&](int a, int b) { return a + MulDiv(i, b - a, n); };
    return Rgb(channel(Red(from), Red(to)), channel(Green(from), Green(to)),
               channel(Blue(from), Blue(to)));
}

}  // namespace

void TVyGradient::AppendTwoColorBands(const TRect &rect, TVyFillDirection direction, TColor from,
                                      TColor to, std::vector<TVyGradientBand> &out)
{
    // System colours are resolved here, and the mask keeps only the low 24 bits, so clNone becomes
    // an ordinary colour value rather than transparency.
    from = ColorToRGB(from) & 0xFFFFFF;
    to = ColorToRGB(to) & 0xFFFFFF;
    const TRect r = ReorderRect(rect);

    if (direction == fdFromCenter) {
        const int halfW = r.Width() / 2, halfH = r.Height() / 2;
        const int steps = halfW + halfH;
        if (r.Width() <= 0 || r.Height() <= 0) return;
        // c is the vertical inset and d the horizontal inset, and the colour step is c + d. For a
        // 4 x 2 rectangle (halfW 2, halfH 1, steps 3), the bands use steps 0, 2 and 3, and each
        // band is smaller than the one before it.
        int c = 0, d = 0;
        for (;;) {
            out.push_back({{r.Left + d, r.Top + c, r.Right - d, r.Bottom - c},
                           StepColor(from, to, c + d, steps)});
            if (c >= halfH && d >= halfW) break;
            if (c < halfH) ++c;
            if (d < halfW) ++d;
        }
        return;
    }

    const bool vertical = direction == fdTopBottom || direction == fdBottomTop;
    const int length = vertical ? r.Height() : r.Width();
    if (length <= 0) return;
    // There are at most 256 strips. The edges of the strips come from MulDiv, so the strips cover
    // the whole length without gaps.
    const int n = length < 256 ? length : 256;
    for (int i = 0; i < n; ++i) {
        const int a = MulDiv(i, length, n), b = MulDiv(i + 1, length, n);  // n > 0
        TRect band = r;
        switch (direction) {
        case fdTopBottom:
            band.Top = r.Top + a;
            band.Bottom = r.Top + b;
            break;
        case fdBottomTop:
            band.Top = r.Bottom - b;
            band.Bottom = r.Bottom - a;
            break;
        case fdLeftRight:
            band.Left = r.Left + a;
            band.Right = r.Left + b;
            break;
        case fdRightLeft:
            band.Left = r.Right - b;
            band.Right = r.Right - a;
            break;
        case fdFromCenter: break;
        }
        // Dividing by n - 1 makes the last strip exactly the end colour. A single strip (n = 1)
        // gets the start colour.
        out.push_back({band, StepColor(from, to, i, n - 1)});
    }
}

std::vector<TVyGradientBand> TVyGradient::Bands(const TRect &rect) const
{
    std::vector<TVyGradientBand> out;
    // A centre fill ignores MiddleColor.
    if (MiddleColor == clNone || Direction == fdFromCenter) {
        AppendTwoColorBands(rect, Direction, StartColor, EndColor, out);
        return out;
    }
    const TRect r = ReorderRect(rect);
    TRect first = r, second = r;  // first: where the gradient starts
    switch (Direction) {
    case fdTopBottom:
    case fdBottomTop: {
        const int mid = (r.Top + r.Bottom) / 2;
        TRect top = r, bottom = r;
        top.Bottom = mid;
        bottom.Top = mid;
        first = Direction == fdTopBottom ? top : bottom;
        second = Direction == fdTopBottom ? bottom : top;
        break;
    }
    default: {
        const int mid = (r.Left + r.Right) / 2;
        TRect left = r, right = r;
        left.Right = mid;
        right.Left = mid;
        first = Direction == fdLeftRight ? left : right;
        second = Direction == fdLeftRight ? right : left;
        break;
    }
    }
    AppendTwoColorBands(first, Direction, StartColor, MiddleColor, out);
    AppendTwoColorBands(second, Direction, MiddleColor, EndColor, out);
    return out;
}
