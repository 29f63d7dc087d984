/*
 * Maps AutoCAD colour indexes to RGB through a 256-entry table that is built once, on first use,
 * from ten fixed colours, 240 hue steps and six greys.
 */
#include "framework/storage/cad/VyCadColors.h"

#include <array>
#include <cmath>

namespace {

// Indexes 10..249 step through 24 hues of 15 degrees; within a hue the
// last digit gives the value (0/1: 100 %, 2/3: 80 %, 4/5: 60 %, 6/7: 50 %,
// 8/9: 30 %), odd digits the half-saturated tint. 250..255 are greys.
std::array<QRgb, 256> MakePalette()
{
    std::array<QRgb, 256> palette{};
    const QRgb fixed[10] = {qRgb(0, 0, 0),      qRgb(255, 0, 0),     qRgb(255, 255, 0),
                            qRgb(0, 255, 0),    qRgb(0, 255, 255),   qRgb(0, 0, 255),
                            qRgb(255, 0, 255),  qRgb(255, 255, 255), qRgb(128, 128, 128),
                            qRgb(192, 192, 192)};
    // Indexes 0..9 are fixed; 7 is white here, though CadIndexColor returns defaultColor for it.
    for (int i = 0; i < 10; ++i) palette[i] = fixed[i];
    const double values[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    for (int i = 10; i < 250; ++i) {
        // Example: index 34 gives hue (3 - 1) * 15 = 30 degrees, and its digit 4 picks value 0.6
        // at full saturation.
        const int hue = (i / 10 - 1) * 15;
        const int digit = i % 10;
        const double value = values[digit / 2];
        const double saturation = digit % 2 ? 0.5 : 1.0;
        palette[i] = QColor::fromHsvF(hue / 360.0, saturation, value).rgb();
    }
    const int greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i) palette[250 + i] = qRgb(greys[i], greys[i], greys[i]);
    return palette;
}

}  // namespace

QColor CadIndexColor(int index, const QColor &defaultColor)
{
    static const std::array<QRgb, 256> palette = MakePalette();
    // A negative index, which is how a switched-off layer stores its colour, is read as its
    // positive colour; 0 (by block) and 256 (by layer) fall to defaultColor.
    index = std::abs(index);
    if (index < 1 || index > 255 || index == 7) return defaultColor;
    return QColor(palette[size_t(index)]);
}
