/*
 * Loads the compiled-in XBM hatch resources once into a table of 8 x 8 one-bit images and answers
 * pattern queries on them.
 */
#include "framework/model/drawing/VyHatches.h"

#include <array>

namespace {

QImage LoadHatch(int number)
{
    QImage xbm(QStringLiteral(":/hatches/h%1.xbm").arg(number), "XBM");
    // A missing or wrongly sized resource yields a null image, which is then stored in the table
    // for that number.
    if (xbm.isNull() || xbm.width() != 8 || xbm.height() != 8) return {};
    // XBM set bits read as black; keep black at index 0 so that index 0 is
    // ink whatever the reader's table order.
    QImage mono(8, 8, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) mono.setPixel(x, y, qGray(xbm.pixel(x, y)) < 128 ? 0 : 1);
    return mono;
}

}  // namespace

QImage VyHatchBitmap(int number)
{
    if (number < FirstHatchNumber || number > LastHatchNumber) return {};
    // Built once, on the first call with a number in range. It has 88 entries, and number 130 sits
    // at index 30.
    static const auto table = [] {
        std::array<QImage, LastHatchNumber - FirstHatchNumber + 1> t;
        for (int n = FirstHatchNumber; n <= LastHatchNumber; ++n)
            t[n - FirstHatchNumber] = LoadHatch(n);
        return t;
    }();
    return table[number - FirstHatchNumber];
}

bool IsMonoPattern(const QImage &bitmap)
{
    return !bitmap.isNull() && bitmap.width() == 8 && bitmap.height() == 8 && bitmap.depth() == 1;
}

bool IsPatternInk(const QImage &bitmap, int x, int y)
{
    return qGray(bitmap.pixel(x, y)) < 128;
}
