/*
 * Paints polygon fills into QImage canvases through QPainter and checks single pixels. The canvas
 * starts in a distinct green, so a pixel still in that colour was never painted. The tests cover
 * hatch patterns with a transparent or opaque back colour, bitmap fills scaled by a factor,
 * gradient fills over a ring with a hole, banding of a gradient rectangle, empty part lists, and
 * the reset of global preferences by TVyFrameworkScope.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGradient.h"
#include "framework/model/drawing/VyHatches.h"
#include "framework/model/drawing/VyPolygonFills.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyStartup.h"

namespace {

const QRgb kCanvas = qRgb(10, 200, 30);

QImage Canvas(int w = 64, int h = 64)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kCanvas);
    return img;
}

// The points are given with a part-count array, such as {4} or {4, 4}, that says how many vertices
// each ring takes.
std::vector<TPoint> Box(int l, int t, int r, int b)
{
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

}  // namespace

TEST(PolygonFills, TransparentHatchLeavesTheCanvasUnderTheBackground)
{
    QImage img = Canvas();
    const auto pts = Box(0, 0, 64, 64);
    const int32_t parts[] = {4};
    {
        QPainter p(&img);
        // clNone as the back colour leaves the pixels between the ink rows unpainted.
        PatternFillPolygon(p, nullptr, pts, parts, VyHatchBitmapForPattern(2), clRed, clNone);
    }
    // Pattern 2: the first row of every 8 is ink, anchored at the box's top.
    for (int y = 0; y < 64; ++y) {
        // Only rows 0, 8, 16 and so on are red, and every other row keeps kCanvas.
        const QRgb expect = y % 8 == 0 ? VyToQColor(clRed).rgb() : kCanvas;
        ASSERT_EQ(img.pixel(30, y), expect) << y;
    }
}

TEST(PolygonFills, OpaqueHatchPaintsBackColour)
{
    QImage img = Canvas();
    const auto pts = Box(0, 0, 64, 64);
    const int32_t parts[] = {4};
    {
        QPainter p(&img);
        // An opaque white back colour paints every pixel that is not ink.
        PatternFillPolygon(p, nullptr, pts, parts, VyHatchBitmapForPattern(3), clBlack, clWhite);
    }
    // Pattern 3: vertical lines at x = 0, 8, ... from the device origin.
    for (int x = 0; x < 63; ++x)
        ASSERT_EQ(img.pixel(x, 20), x % 8 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x;
}

TEST(PolygonFills, CellsTakeRoundedFactorPlusHalf)
{
    struct Case {
        double factor;
        int n;
    };
    // The cases map a factor of 1 to 2 device pixels per pattern pixel, 2 to 2 and 3 to 4.
    for (const Case c : {Case{1.0, 2}, Case{2.0, 2}, Case{3.0, 4}}) {
        QImage img = Canvas(128, 128);
        const auto pts = Box(0, 0, 128, 128);
        const int32_t parts[] = {4};
        {
            QPainter p(&img);
            FillPolygonWithBitmap(p, nullptr, pts, parts, VyHatchBitmapForPattern(2), clBlack,
                                  clWhite, c.factor, true);
        }
        // Ink rows: the first n of every 8n; a white back colour is not painted.
        for (int y = 0; y < 127; ++y) {
            // The pattern is 8 rows tall, so with n pixels per pattern pixel the ink rows are the
            // first n of every 8n; for factor 3 that is rows 0..3, 32..35 and so on.
            const bool ink = y % (8 * c.n) < c.n;
            ASSERT_EQ(img.pixel(50, y), ink ? qRgb(0, 0, 0) : kCanvas)
                << "factor " << c.factor << " y " << y;
        }
    }
}

TEST(PolygonFills, PrinterTilesEnlargeThePattern)
{
    QImage img = Canvas(96, 96);
    const auto pts = Box(0, 0, 96, 96);
    const int32_t parts[] = {4};
    {
        QPainter p(&img);
        // 300 / 96: not whole, so each pattern pixel becomes round(3.625) = 4.
        FillPolygonWithBitmap(p, nullptr, pts, parts, VyHatchBitmapForPattern(2), clBlack, 0x00FF00,
                              300.0 / 96, false);
    }
    // With 4 pixels per pattern pixel the period is 32 rows, and the green back colour is painted
    // here because the last argument is false.
    for (int y = 0; y < 96; ++y)
        ASSERT_EQ(img.pixel(40, y), y % 32 < 4 ? qRgb(0, 0, 0) : qRgb(0, 255, 0)) << y;
}

TEST(PolygonFills, GradientOfTwoPartsLeavesTheHoleOpen)
{
    QImage img = Canvas();
    std::vector<TPoint> pts = Box(0, 0, 64, 64);
    const auto hole = Box(20, 20, 44, 44);
    pts.insert(pts.end(), hole.begin(), hole.end());
    const int32_t parts[] = {4, 4};
    {
        QPainter p(&img);
        // The two parts are the outer box and a 20..44 hole, shaded from white at the top to black
        // at the bottom.
        GradientFillPolygon(p, nullptr, pts, parts, clWhite, clBlack, fdTopBottom);
    }
    // The centre lies in the hole and keeps the canvas colour.
    EXPECT_EQ(img.pixel(32, 32), kCanvas);
    EXPECT_EQ(img.pixel(5, 0), qRgb(255, 255, 255));
    EXPECT_LE(qRed(img.pixel(5, 63)), 8);            // the last band is row 64, just outside
    EXPECT_EQ(img.pixel(5, 31), img.pixel(60, 31));  // bands run across
}

TEST(PolygonFills, GradientRectPaintsEveryBand)
{
    QImage img = Canvas(20, 1000);
    TVyGradient g;
    g.StartColor = clBlack;
    g.EndColor = clWhite;
    {
        QPainter p(&img);
        // The gradient runs black to white down 1000 rows.
        FillGradientRect(p, g, {0, 0, 20, 1000});
    }
    EXPECT_EQ(img.pixel(10, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 999), qRgb(255, 255, 255));
    int changes = 0;
    for (int y = 1; y < 1000; ++y) changes += img.pixel(10, y) != img.pixel(10, y - 1);
    // 255 changes between adjacent rows mean 256 distinct bands, from black at row 0 to white at
    // row 999.
    EXPECT_EQ(changes, 255);  // 256 bands
}

TEST(PolygonFills, NothingForNoParts)
{
    QImage img = Canvas();
    const auto pts = Box(0, 0, 64, 64);
    {
        QPainter p(&img);
        // An empty part list gives no ring to fill, so none of the three calls changes a pixel.
        PatternFillPolygon(p, nullptr, pts, {}, VyHatchBitmapForPattern(2), clRed, clWhite);
        GradientFillPolygon(p, nullptr, pts, {}, clWhite, clBlack, fdTopBottom);
        FillPolygonWithBitmap(p, nullptr, pts, {}, VyHatchBitmapForPattern(2), clRed, clWhite, 2,
                              true);
    }
    // The image is compared with a freshly made canvas.
    EXPECT_EQ(img, Canvas());
}

TEST(PolygonFills, StartUpCreatesFreshPreferences)
{
    // Set before the scope to show that the scope does not keep the old value.
    GlobalPreferences().Aperture = 99;
    {
        TVyFrameworkScope scope;
        EXPECT_EQ(GlobalPreferences().Aperture, 8);
        GlobalPreferences().Aperture = 1;
    }
    // After the scope ends the preferences come back at their default of 8, not at the 1 set
    // inside.
    EXPECT_EQ(GlobalPreferences().Aperture, 8);  // made again on first use
}
