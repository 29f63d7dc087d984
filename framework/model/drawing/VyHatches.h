// The hatch patterns "#100".."#187": 8 x 8 monochrome bitmaps compiled in
// from resources/hatches. Brush pattern n (2..89) uses bitmap n + 98.
// Black pixels (index 0 of the returned image) are ink, white pixels
// background.
#pragma once

#include <QImage>

inline constexpr int FirstHatchNumber = 100;
inline constexpr int LastHatchNumber = 187;
inline constexpr int FirstHatchPattern = 2;
inline constexpr int LastHatchPattern = 89;

// The bitmap "#" + Number as an 8 x 8 Format_Mono image (colour 0 black =
// ink, colour 1 white = background); a null image for a number outside
// 100..187.
QImage VyHatchBitmap(int number);

// The bitmap of brush pattern 2..89 (null image otherwise).
inline QImage VyHatchBitmapForPattern(int pattern)
{
    return VyHatchBitmap(pattern + 98);
}

// True when the bitmap is an 8 x 8 one-bit pattern.
bool IsMonoPattern(const QImage &bitmap);

// True when pixel (x, y) of a pattern bitmap is ink (a dark pixel).
bool IsPatternInk(const QImage &bitmap, int x, int y);
