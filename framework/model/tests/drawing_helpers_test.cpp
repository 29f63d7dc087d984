// Label texts of segments and the bitmap helpers of the picture entities
// (turning, stretching, masked transparency). The polygon fills have their
// own tests.

#include "framework/model/drawing/VyBitmapTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyLabelText.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
// Each test gets the GUI test application. Text sizes are fixed so that the label positions below
// are exact numbers rather than depending on installed fonts.
class DrawingHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiTestApp();
        // Every text measures 200 x 32 pixels at the 32-pixel probe: a text
        // of height 10 is 62.5 wide and 10 high.
        TVyTrueTypeText::SetTextMeasure(
            [](const QFont &, const QString &) { return QSize(200, 32); });
    }
    // Passing an empty function drops the fixed measure set in SetUp, so it does not leak into
    // other tests.
    void TearDown() override { TVyTrueTypeText::SetTextMeasure({}); }
};

// These font fields are the ones LabelCopiesTheFontStyle expects to find on the created label.
// Height 10 makes each label 62.5 by 10 under the fixture's measure.
TVyFontTool LabelFont()
{
    TVyFontTool f;
    f.Name = QString::fromUtf8("돋움");
    f.CharSet = 129;
    f.Style = 3;
    f.Color = 0x00FF00;
    f.Angle = 0;
    f.Height = 10;
    return f;
}
}  // namespace

TEST_F(DrawingHelpers, LabelAnchorsByAlignment)
{
    const double s = std::sqrt(0.5);
    // The label is 62.5 wide and 10 high. On (0,0)-(10,0), a centred label starts at 5 - 31.25 =
    // -26.25 and an end label at 10 - 62.5 = -52.5. Base Y is 5 on the line, 11.5 above it and
    // -1.5 below it. The start is the left point whatever the order of p1 and p2. In the last case
    // the base (-5s, 5s) is (0,0) moved 5 units at right angles to the 45-degree segment.
    struct Case {
        const char *what;
        TVyPoint p1, p2;
        double angle;
        int alignment;
        TVyPoint base;
        double fontAngle;
    } cases[] = {
        {"left point is the start", {10, 0}, {0, 0}, 0, 2, {0, 11.5}, 0},
        {"centred on the segment", {0, 0}, {10, 0}, 0, 0, {-26.25, 5}, 0},
        {"above centred", {0, 0}, {10, 0}, 0, 1, {-26.25, 11.5}, 0},
        {"above at the end", {0, 0}, {10, 0}, 0, 3, {-52.5, 11.5}, 0},
        {"on it at the end", {0, 0}, {10, 0}, 0, 5, {-52.5, 5}, 0},
        {"below at the start", {0, 0}, {10, 0}, 0, 6, {0, -1.5}, 0},
        {"below centred", {0, 0}, {10, 0}, 0, 7, {-26.25, -1.5}, 0},
        {"below at the end", {0, 0}, {10, 0}, 0, 8, {-52.5, -1.5}, 0},
        {"level at the mean height", {0, 0}, {10, 4}, 0, 4, {0, 7}, 0},
        {"turned with the segment", {10, 10}, {0, 0}, 1, 4, {-5 * s, 5 * s}, std::numbers::pi / 4},
    };
    for (const Case &c : cases) {
        // The last argument chooses the entity kind: true gives a TrueType text here, and false
        // gives a fitted vector text in LabelCopiesTheFontStyle.
        auto e = CreateTextEntity(QString::fromUtf8("제방"), uint8_t(c.alignment), c.p1, c.angle,
                                  c.p2, LabelFont(), true);
        ASSERT_NE(e, nullptr) << c.what;
        ASSERT_EQ(e->EntityID(), idTrueTypeText) << c.what;
        // The cast is only valid because the kind was asserted on the line before.
        auto &t = static_cast<TVyTrueTypeText &>(*e);
        EXPECT_NEAR(t.GetBasePoint().X, c.base.X, 1e-6) << c.what;
        EXPECT_NEAR(t.GetBasePoint().Y, c.base.Y, 1e-6) << c.what;
        EXPECT_NEAR(t.FontTool()->Angle, c.fontAngle, 1e-6) << c.what;
    }
}

TEST_F(DrawingHelpers, LabelCopiesTheFontStyle)
{
    auto e = CreateTextEntity(QStringLiteral("x"), 0, {0, 0}, 0, {5, 0}, LabelFont(), true);
    const TVyFontTool &f = *e->FontTool();
    EXPECT_EQ(f.Name, QString::fromUtf8("돋움"));
    EXPECT_EQ(f.CharSet, 129);
    EXPECT_EQ(f.Style, 3);
    EXPECT_EQ(f.Color, TColor(0x00FF00));
    EXPECT_EQ(f.Height, 10);
    // The vector label is a fitted vector text in the font's colour and height.
    auto v = CreateTextEntity(QStringLiteral("x"), 0, {0, 0}, 0, {5, 0}, LabelFont(), false);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->EntityID(), idFittedVectText);
    EXPECT_EQ(static_cast<TVyFittedVectorText &>(*v).Color(), TColor(0x00FF00));
    EXPECT_EQ(static_cast<TVyFittedVectorText &>(*v).Height(), 10);
}

TEST_F(DrawingHelpers, TinyTurnLeavesAnUnturnedCopy)
{
    QImage src(100, 100, QImage::Format_RGB32);
    src.fill(Qt::yellow);
    src.setPixel(3, 7, qRgb(1, 2, 3));
    QImage dest;
    TPoint moved{-1, -1};
    // A turn of 0.0005 radians is treated as no turn. The result equals the source, and the moved
    // point is the given centre unchanged.
    RotateBitmap(src, dest, {50, 50}, 0.0005, moved);
    EXPECT_EQ(dest, src);
    EXPECT_EQ(moved, (TPoint{50, 50}));
}

TEST_F(DrawingHelpers, QuarterTurnMovesPixelsCounterClockwise)
{
    QImage src(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.setPixel(x, y, qRgb(10 * x, 100 + 10 * y, 0));
    QImage dest;
    TPoint moved{};
    // A quarter turn makes the 3 by 2 image 2 by 3. Destination pixel (x, y) comes from source
    // pixel (2 - y, x); for example, dest(0,0) is src(2,0).
    RotateBitmap(src, dest, {2, 0}, std::numbers::pi / 2, moved);
    ASSERT_EQ(dest.size(), QSize(2, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(dest.pixel(x, y), src.pixel(2 - y, x)) << x << "," << y;
    // The point's offset from the centre is taken with Y up: (1, -1) turns
    // to (1, 1) and lands at (W' div 2 + 1, H' div 2 - 1).
    EXPECT_EQ(moved, (TPoint{2, 0}));
}

TEST_F(DrawingHelpers, OneBitBitmapIsConvertedToEightBitsFirst)
{
    QImage mono(16, 16, QImage::Format_Mono);
    mono.fill(1);
    QImage dest;
    TPoint moved{};
    // RotateBitmap changes the one-bit source itself to eight bits, as the next check shows. A
    // caller that reuses the source afterwards sees the new format. A 0.3 radian turn widens the
    // result past 16.
    RotateBitmap(mono, dest, {8, 8}, 0.3, moved);
    EXPECT_EQ(mono.format(), QImage::Format_Indexed8);
    EXPECT_EQ(dest.format(), QImage::Format_Indexed8);
    EXPECT_GT(dest.width(), 16);
}

TEST_F(DrawingHelpers, MaskedStretchKeepsTheCanvasUnderWhite)
{
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QImage mask(2, 2, QImage::Format_RGB32);
    mask.fill(Qt::white);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    QImage canvasImage(20, 20, QImage::Format_RGB32);
    canvasImage.fill(Qt::blue);
    {
        QPainter canvas(&canvasImage);
        // The 2 by 2 mask is stretched onto 20 by 20, so each mask pixel covers a 10 by 10 block.
        // Only the block under the black mask pixel (0,0), which contains (4,4), takes the red
        // bitmap. The three white blocks keep the blue canvas.
        TransparentStretchDraw(canvas, QRect(0, 0, 20, 20), bitmap, mask, QRect(0, 0, 2, 2));
    }
    EXPECT_EQ(canvasImage.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(canvasImage.pixel(15, 4), qRgb(0, 0, 255));
    EXPECT_EQ(canvasImage.pixel(4, 15), qRgb(0, 0, 255));
    EXPECT_EQ(canvasImage.pixel(15, 15), qRgb(0, 0, 255));
}

TEST_F(DrawingHelpers, StretchDrawsThePartWithoutSmoothing)
{
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    bitmap.setPixel(2, 2, qRgb(0, 0, 0));
    QImage canvasImage(20, 20, QImage::Format_RGB32);
    canvasImage.fill(Qt::green);
    {
        QPainter canvas(&canvasImage);
        // Source rectangle (2,2,2,2) is stretched to 20 by 20. The black pixel (2,2) fills 0 to 9
        // in both directions, and (10,10) already shows white pixel (3,3). Exact colours on both
        // sides of the edge show that no smoothing blends them.
        StretchDrawDIB(canvas, QRect(0, 0, 20, 20), bitmap, QRect(2, 2, 2, 2));
    }
    EXPECT_EQ(canvasImage.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvasImage.pixel(9, 9), qRgb(0, 0, 0));
    EXPECT_EQ(canvasImage.pixel(10, 10), qRgb(255, 255, 255));
}
