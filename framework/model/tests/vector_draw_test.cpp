// Drawing of point vectors on a bitmap and on a PDF page, checked against a
// golden PNG (with a tolerance) and by pixel probes.
//
// Regenerate the golden image after an intended change of the drawing with
//   USTRAVI_UPDATE_GOLDEN=1 <build>/framework/model/model_vector_draw_test
// and look at framework/model/tests/golden/vector_draw.png before
// committing it.
#include "framework/model/tests/support/VyGoldenImage.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyHatches.h"
#include "framework/model/drawing/VyLineStyleHooks.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyVectorDraw.h"
#include "support/VyGuiTestApp.h"

namespace {

constexpr int kWidth = 480, kHeight = 360;  // pixels at 96 dpi
constexpr TColor kBlue = 0xC00000, kGreen = 0x008000, kStripe = 0xFFE0C0, kPaper = 0xC0FFFF;

// World coordinates are the pixels of the 96-dpi image with Y upwards.
TVyPoint W(double x, double y)
{
    return {x, kHeight - y};
}

void AddBox(TVyVector &v, double x, double y, double w, double h)
{
    v.AddPoint(W(x, y));
    v.AddPoint(W(x + w, y));
    v.AddPoint(W(x + w, y + h));
    v.AddPoint(W(x, y + h));
}

TVyPenTool Pen(int8_t style, TColor color, double width)
{
    TVyPenTool p;
    p.Style = style;
    p.Color = color;
    p.Width = width;
    return p;
}

TVyBrushTool Brush(int8_t pattern, TColor fore, TColor back, bool gradient = false,
                   TVyFillDirection dir = fdTopBottom)
{
    TVyBrushTool b;
    b.Pattern = pattern;
    b.ForeColor = fore;
    b.BackColor = back;
    b.SetGradientFill(gradient);
    b.SetGradientDirection(dir);
    return b;
}

// Stand-ins for the line-type collections: a dashed line for raster line
// types and a dash-dot line for the line-type library, so that the hooks'
// output is visible.
void InstallTestLineTypes()
{
    TVyLineStyleHooks &hooks = LineStyleHooks();
    hooks.DrawRasterLine = [](int index, TVyDevicePoints points, TVyPartCounts, QPainter &canvas,
                              TVyGrapher *, TColor color, int width, bool) {
        if (index != 0) return;
        QPolygon poly;
        for (const TPoint &p : points) poly << QPoint(p.X, p.Y);
        canvas.setPen(QPen(VyToQColor(color), width, Qt::DashLine, Qt::FlatCap));
        canvas.drawPolyline(poly);
    };
    hooks.LineTypeCount = [] { return 1; };
    hooks.DrawAlong = [](int, const TVyVector &v, QPainter &canvas, const TVyRect &, TVyGrapher &g,
                         const TVyPenTool &pen, const TVyMatrix &, TVyDrawMode) {
        QPolygon poly;
        for (int i = 0; i < v.Count(); ++i) {
            const TPoint p = g.WorldToScreen(v[i]);
            poly << QPoint(p.X, p.Y);
        }
        canvas.setPen(QPen(VyToQColor(pen.Color), 2, Qt::DashDotLine, Qt::FlatCap));
        canvas.drawPolyline(poly);
    };
}

void RemoveTestLineTypes()
{
    LineStyleHooks() = TVyLineStyleHooks();
}

// The scene: pen styles in the top band, hatches opaque and transparent in
// the middle, gradients, a polygon with a hole and a selected shape below.
void DrawScene(QPainter &canvas, TVyGrapher &g)
{
    const TVyRect clip = g.Window();
    const TVyMatrix &m = IdentityMatrix;

    // Pen styles, one line each from x 20 to 220; the last one runs out of
    // the view on the left and is clipped.
    struct Line {
        TVyPenTool pen;
        TVyDrawMode mode;
    };
    const Line lines[] = {
        {Pen(0, clBlack, 0), dmNormal},     // no line
        {Pen(1, clBlack, 0), dmNormal},     // 1 pixel
        {Pen(1, kBlue, 3), dmNormal},       // 3 world units
        {Pen(1, kGreen, -4), dmNormal},     // 4 points = 5 pixels at 96 dpi
        {Pen(2, clBlack, 2), dmNormal},     // raster line type 0
        {Pen(-1, kBlue, 0), dmNormal},      // line type 0 of the library
        {Pen(1, clBlack, 0), dmSelection},  // selection pen: red, 4 pixels
        {Pen(1, clBlack, 0), dmRubberPen},  // the canvas pen as it is
    };
    for (int i = 0; i < 8; ++i) {
        // The rubber pen draws with whatever pen the canvas has.
        if (lines[i].mode == dmRubberPen) canvas.setPen(QPen(QColor(255, 0, 255), 2, Qt::DotLine));
        TVyVector v;
        const double y = 16 + i * 14;
        v.AddPoint(W(i == 7 ? -50 : 20, y));
        v.AddPoint(W(120, y + 6));
        v.AddPoint(W(220, y));
        DrawOpened(v, canvas, clip, v.Extension(), g, lines[i].pen, m, lines[i].mode);
    }

    // Hatches 2..9: opaque on the left row, transparent over a stripe below.
    {
        TVyVector stripe;
        AddBox(stripe, 240, 70, 230, 50);
        DrawClosed(stripe, canvas, clip, stripe.Extension(), g, Pen(0, 0, 0), Brush(1, kStripe, 0),
                   m, dmNormal);
    }
    for (int i = 0; i < 8; ++i) {
        const int pattern = 2 + i * 11;  // a spread of the 88 patterns
        const QImage bitmap = VyHatchBitmapForPattern(pattern);
        TVyVector opaque, transparent;
        AddBox(opaque, 244 + i * 28, 12, 24, 40);
        AddBox(transparent, 244 + i * 28, 76, 24, 40);
        DrawClosed(opaque, canvas, clip, opaque.Extension(), g, Pen(1, clBlack, 0),
                   Brush(2, kBlue, kPaper), m, dmNormal, &bitmap);
        DrawClosed(transparent, canvas, clip, transparent.Extension(), g, Pen(0, 0, 0),
                   Brush(2, kGreen, clNone), m, dmNormal, &bitmap);
    }

    // Gradients from the back (white) to the fore colour.
    const TVyFillDirection dirs[] = {fdTopBottom, fdLeftRight, fdFromCenter};
    for (int i = 0; i < 3; ++i) {
        TVyVector box;
        AddBox(box, 20 + i * 80, 150, 70, 90);
        DrawClosed(box, canvas, clip, box.Extension(), g, Pen(1, clBlack, 0),
                   Brush(1, kBlue, clWhite, true, dirs[i]), m, dmNormal);
    }
    // A polygon with a hole, solid.
    {
        TVyVector ring;
        AddBox(ring, 270, 150, 90, 90);
        ring.StartNewPart();
        AddBox(ring, 295, 175, 40, 40);
        DrawClosed(ring, canvas, clip, ring.Extension(), g, Pen(1, clBlack, 0), Brush(1, kGreen, 0),
                   m, dmNormal);
    }
    // A selected triangle: selection brush (yellow) and pen (red).
    {
        TVyVector tri;
        tri.AddPoint(W(380, 240));
        tri.AddPoint(W(460, 240));
        tri.AddPoint(W(420, 150));
        DrawClosed(tri, canvas, clip, tri.Extension(), g, Pen(1, clBlack, 0), Brush(0, 0, 0), m,
                   dmSelection);
    }
    // A hatched diamond larger than the view, clipped in world units.
    {
        TVyVector diamond;
        diamond.AddPoint(W(240, 260));
        diamond.AddPoint(W(600, 310));
        diamond.AddPoint(W(240, 420));
        diamond.AddPoint(W(-100, 310));
        const QImage cross = VyHatchBitmapForPattern(6);
        DrawClosed(diamond, canvas, clip, diamond.Extension(), g, Pen(1, clBlack, 2),
                   Brush(6, clBlack, clWhite), m, dmNormal, &cross);
    }
}

QImage RenderScreen()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetResolutionsFromDevice(image);
    g.SetViewport(0, 0, kWidth, kHeight);
    g.SetWindow(0, kWidth, 0, kHeight);
    DrawScene(canvas, g);
    return image;
}

QRgb Rgb(TColor c)
{
    return VyToQColor(c).rgb();
}

class VectorDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiTestApp();
        InstallTestLineTypes();
    }
    void TearDown() override { RemoveTestLineTypes(); }
};

}  // namespace

TEST_F(VectorDrawTest, ScreenDrawingMatchesGolden)
{
    // Probes on each pen style's line (dashed ones with a wider search), the
    // outlines of the selected triangle, the hole and a gradient box, and the
    // hatched diamond's edge.
    TGoldenCheck check;
    check.Probes = {
        {"1-pixel line", {70, 33}, Rgb(clBlack)},
        {"3-unit line", {70, 47}, Rgb(kBlue)},
        {"5-pixel line", {70, 61}, Rgb(kGreen)},
        {"raster line type", {70, 75}, Rgb(clBlack), 3},
        {"library line type", {70, 89}, Rgb(kBlue), 4},
        {"selection pen", {70, 103}, Rgb(clRed)},
        {"rubber pen", {70, 117}, qRgb(255, 0, 255), 3},
        {"selected triangle outline", {400, 195}, Rgb(clRed)},
        {"outline of the hole", {295, 195}, Rgb(clBlack)},
        {"outline of a gradient box", {20, 195}, Rgb(clBlack)},
        {"hatched diamond edge", {100, 281}, Rgb(clBlack)},
    };
    ExpectMatchesGolden(RenderScreen(), QStringLiteral("vector_draw.png"), check);
}

TEST_F(VectorDrawTest, PenStylesProbe)
{
    const QImage img = RenderScreen();
    // Lines sit at y = 16 + 14 i at x 20 (left end) and x 220 (right end).
    auto lineRowHas = [&](int i, QRgb colour) {
        const int y = 16 + i * 14;
        for (int dy = -3; dy <= 3; ++dy)
            if (NearRgb(img.pixel(60, y + dy + 2), colour, 40)) return true;
        return false;
    };
    for (int dy = -3; dy <= 3; ++dy)
        EXPECT_EQ(img.pixel(60, 18 + dy), qRgb(255, 255, 255)) << "style 0 drew";
    EXPECT_TRUE(lineRowHas(1, Rgb(clBlack)));
    EXPECT_TRUE(lineRowHas(2, Rgb(kBlue)));
    EXPECT_TRUE(lineRowHas(3, Rgb(kGreen)));
    EXPECT_TRUE(lineRowHas(6, Rgb(clRed)));         // selection pen
    EXPECT_TRUE(lineRowHas(7, qRgb(255, 0, 255)));  // rubber: the canvas pen
    // Widths: count the rows the line covers at its left end (a horizontal
    // stretch near x = 30).
    auto thickness = [&](int i, QRgb colour) {
        int n = 0;
        for (int y = 16 + i * 14 - 7; y <= 16 + i * 14 + 7; ++y)
            n += NearRgb(img.pixel(30, y), colour, 60);
        return n;
    };
    EXPECT_EQ(thickness(1, Rgb(clBlack)), 1);
    EXPECT_EQ(thickness(2, Rgb(kBlue)), 3);
    EXPECT_EQ(thickness(3, Rgb(kGreen)), 5);
    EXPECT_GE(thickness(6, Rgb(clRed)), 4);
    // The clipped line starts at the view's left edge.
    EXPECT_TRUE(NearRgb(img.pixel(1, 16 + 7 * 14 + 0), qRgb(255, 0, 255), 40) ||
                NearRgb(img.pixel(1, 16 + 7 * 14 - 1), qRgb(255, 0, 255), 40) ||
                NearRgb(img.pixel(1, 16 + 7 * 14 + 1), qRgb(255, 0, 255), 40));
}

TEST_F(VectorDrawTest, FillsProbe)
{
    const QImage img = RenderScreen();
    // Opaque hatch: pattern 2 (horizontal lines every 8 rows) ink rows in the
    // fore colour, the others in the back colour.
    int ink = 0, paper = 0;
    for (int y = 14; y < 50; ++y) {
        const QRgb p = img.pixel(255, y);
        ink += p == Rgb(kBlue);
        paper += p == Rgb(kPaper);
    }
    EXPECT_GT(ink, 2);
    EXPECT_GT(paper, 20);
    EXPECT_EQ(ink + paper, 36);
    // Transparent hatch: the stripe shows between the ink.
    int green = 0, stripe = 0;
    for (int y = 78; y < 114; ++y) {
        const QRgb p = img.pixel(255, y);
        green += p == Rgb(kGreen);
        stripe += p == Rgb(kStripe);
    }
    EXPECT_GT(green, 2);
    EXPECT_EQ(green + stripe, 36);
    // Gradient top to bottom: white at the top, blue at the bottom.
    EXPECT_TRUE(NearRgb(img.pixel(55, 152), qRgb(255, 255, 255), 8));
    EXPECT_TRUE(NearRgb(img.pixel(55, 237), Rgb(kBlue), 8));
    // Left to right.
    EXPECT_TRUE(NearRgb(img.pixel(102, 200), qRgb(255, 255, 255), 8));
    EXPECT_TRUE(NearRgb(img.pixel(168, 200), Rgb(kBlue), 8));
    // From the centre: white border, blue middle.
    EXPECT_TRUE(NearRgb(img.pixel(181, 200), qRgb(255, 255, 255), 12));
    EXPECT_TRUE(NearRgb(img.pixel(215, 195), Rgb(kBlue), 12));
    // The hole stays open.
    EXPECT_EQ(img.pixel(315, 195), Rgb(clWhite));
    EXPECT_EQ(img.pixel(280, 160), Rgb(kGreen));
    // Selection: yellow fill.
    EXPECT_EQ(img.pixel(420, 220), Rgb(clYellow));
}

TEST_F(VectorDrawTest, EmptyLineTypeCollectionsDrawNothing)
{
    RemoveTestLineTypes();
    const QImage img = RenderScreen();
    for (int i : {4, 5})
        for (int dy = -3; dy <= 3; ++dy)
            EXPECT_EQ(img.pixel(60, 16 + i * 14 + 2 + dy), qRgb(255, 255, 255)) << "line " << i;
}

TEST_F(VectorDrawTest, PdfAtPrinterResolutionShowsTheSameScene)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("scene.pdf"));
    {
        QPdfWriter pdf(pdfPath);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QSizeF(kWidth / 96.0, kHeight / 96.0), QPageSize::Inch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter canvas(&pdf);
        TVyGrapher g(true);
        g.SetResolutionsFromDevice(pdf);
        ASSERT_EQ(g.DpiY(), 300);
        g.ScreenDpiX = g.ScreenDpiY = 96;
        g.SetViewport(0, 0, pdf.width(), pdf.height());
        g.SetWindow(0, kWidth, 0, kHeight);
        DrawScene(canvas, g);
    }
    QProcess proc;
    proc.start(pdftoppm,
               {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdfPath, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(proc.waitForFinished(60000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    const QImage page =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), kWidth, 1);
    EXPECT_NEAR(page.height(), kHeight, 1);
    if (qEnvironmentVariableIsSet("USTRAVI_UPDATE_GOLDEN"))
        page.save(QStringLiteral(USTRAVI_BINARY_DIR "/vector_draw_pdf.png"));
    // Same probes as on screen where the printer's enlarged patterns and
    // widths do not matter.
    EXPECT_TRUE(NearRgb(page.pixel(55, 153), qRgb(255, 255, 255), 16));
    EXPECT_TRUE(NearRgb(page.pixel(55, 236), Rgb(kBlue), 16));
    EXPECT_TRUE(NearRgb(page.pixel(215, 195), Rgb(kBlue), 16));
    EXPECT_TRUE(NearRgb(page.pixel(315, 195), qRgb(255, 255, 255), 8));
    EXPECT_TRUE(NearRgb(page.pixel(280, 160), Rgb(kGreen), 8));
    EXPECT_TRUE(NearRgb(page.pixel(420, 220), Rgb(clYellow), 8));
    for (int dy = -3; dy <= 3; ++dy)
        EXPECT_TRUE(NearRgb(page.pixel(60, 18 + dy), qRgb(255, 255, 255), 8));
    // Hatches: both ink and paper colours appear; the transparent ones show
    // the stripe.
    int ink = 0, paper = 0, green = 0, stripe = 0;
    for (int y = 14; y < 50; ++y) {
        ink += NearRgb(page.pixel(255, y), Rgb(kBlue), 40);
        paper += NearRgb(page.pixel(255, y), Rgb(kPaper), 40);
        green += NearRgb(page.pixel(255, y + 64), Rgb(kGreen), 60);
        stripe += NearRgb(page.pixel(255, y + 64), Rgb(kStripe), 40);
    }
    EXPECT_GT(ink, 2);
    EXPECT_GT(paper, 10);
    EXPECT_GT(green, 2);
    EXPECT_GT(stripe, 10);
}

TEST_F(VectorDrawTest, WorkBuffersAreReusedAndLeftEmpty)
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g;
    g.SetViewport(0, 0, 50, 50);
    g.SetWindow(0, 50, 0, 50);
    TVyVector v;
    for (const TVyPoint &p : {TVyPoint{5, 5}, TVyPoint{25, 5}, TVyPoint{25, 25}, TVyPoint{5, 25}})
        v.AddPoint(p);
    DrawClosed(v, canvas, g.Window(), v.Extension(), g, Pen(1, 0, 0), Brush(1, 0, 0),
               IdentityMatrix, dmNormal);
    EXPECT_EQ(image.pixel(15, 35), qRgb(0, 0, 0));
    EXPECT_FALSE(g.BuffersAllocated());  // made for the draw and freed
    g.AllocateBuffers(4096, 50);
    DrawClosed(v, canvas, g.Window(), v.Extension(), g, Pen(1, 0, 0), Brush(1, 0, 0),
               IdentityMatrix, dmNormal);
    ASSERT_TRUE(g.BuffersAllocated());
    EXPECT_EQ(g.WorkVector1().Count(), 0);
    EXPECT_EQ(g.WorkVector1().Capacity(), 4096);
}

TEST_F(VectorDrawTest, PenStylesChooseLineTypes)
{
    std::vector<int> raster, along;
    LineStyleHooks().DrawRasterLine = [&](int index, TVyDevicePoints, TVyPartCounts parts,
                                          QPainter &, TVyGrapher *, TColor, int, bool) {
        EXPECT_EQ(parts.size(), 1u);
        raster.push_back(index);
    };
    LineStyleHooks().LineTypeCount = [] { return 3; };
    LineStyleHooks().DrawAlong = [&](int index, const TVyVector &, QPainter &, const TVyRect &,
                                     TVyGrapher &, const TVyPenTool &pen, const TVyMatrix &,
                                     TVyDrawMode) {
        EXPECT_EQ(pen.Style, 1);
        along.push_back(index);
    };
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter canvas(&image);
    TVyGrapher g;
    g.SetViewport(0, 0, 50, 50);
    g.SetWindow(0, 50, 0, 50);
    TVyVector v;
    for (const TVyPoint &p : {TVyPoint{5, 5}, TVyPoint{25, 5}, TVyPoint{25, 25}, TVyPoint{5, 25}})
        v.AddPoint(p);
    for (int8_t style : {2, 5, -1, -3, -4, -100}) {
        DrawOpened(v, canvas, g.Window(), v.Extension(), g, Pen(style, 0, 0), IdentityMatrix,
                   dmNormal);
    }
    // Closed shapes outline with line types too.
    DrawClosed(v, canvas, g.Window(), v.Extension(), g, Pen(-2, 0, 0), Brush(0, 0, 0),
               IdentityMatrix, dmNormal);
    EXPECT_EQ(raster, (std::vector<int>{0, 3}));
    // -1 -> 0, -3 -> 2, -4 and -100 lie beyond the library -> 0, -2 -> 1.
    EXPECT_EQ(along, (std::vector<int>{0, 2, 0, 0, 1}));
}

TEST_F(VectorDrawTest, ClippedPolygonsFillLikeUnclippedOnes)
{
    // A concave shape reaching far outside the view: clipped in world units
    // (extent outside the clip box) against drawn whole (clip box around
    // everything), the pixels agree except along a few edge pixels.
    TVyVector shape;
    for (const TVyPoint &p : {TVyPoint{-300, -40}, TVyPoint{90, 30}, TVyPoint{500, -200},
                              TVyPoint{220, 420}, TVyPoint{110, 120}, TVyPoint{-50, 300}})
        shape.AddPoint(p);
    shape.StartNewPart();
    for (const TVyPoint &p :
         {TVyPoint{100, 60}, TVyPoint{140, 60}, TVyPoint{140, 90}, TVyPoint{100, 90}})
        shape.AddPoint(p);
    auto render = [&](const TVyRect &clip) {
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        TVyGrapher g;
        g.SetViewport(0, 0, 200, 150);
        g.SetWindow(0, 200, 0, 150);
        DrawClosed(shape, canvas, clip, shape.Extension(), g, Pen(0, 0, 0), Brush(1, kBlue, 0),
                   IdentityMatrix, dmNormal);
        return image;
    };
    const QImage clipped = render({0, 0, 200, 150});
    const QImage whole = render({-1000, -1000, 1000, 1000});
    int differing = 0, filled = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            differing += clipped.pixel(x, y) != whole.pixel(x, y);
            filled += clipped.pixel(x, y) == Rgb(kBlue);
        }
    EXPECT_GT(filled, 5000);
    EXPECT_LE(differing, 60);
    EXPECT_EQ(clipped.pixel(120, 75), qRgb(255, 255, 255));  // the hole
}

TEST_F(VectorDrawTest, SelectionOnScreenLoadsTheHatchOfATransparentSelectionBrush)
{
    TVyPreferences &prefs = GlobalPreferences();
    const TVyBrushTool saved = prefs.SelectionBrush;
    prefs.SelectionBrush.Pattern = 2;  // horizontal lines
    prefs.SelectionBrush.BackColor = clNone;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        TVyGrapher g;
        g.SetViewport(0, 0, 40, 40);
        g.SetWindow(0, 40, 0, 40);
        TVyVector v;
        v.AddPoint({0, 0});
        v.AddPoint({40, 0});
        v.AddPoint({40, 40});
        v.AddPoint({0, 40});
        DrawClosed(v, canvas, g.Window(), v.Extension(), g, Pen(0, 0, 0), Brush(0, 0, 0),
                   IdentityMatrix, dmSelection);
    }
    prefs.SelectionBrush = saved;
    int yellow = 0, white = 0;
    for (int y = 6; y < 34; ++y) {
        yellow += image.pixel(20, y) == Rgb(clYellow);
        white += image.pixel(20, y) == qRgb(255, 255, 255);
    }
    EXPECT_GE(yellow, 3);
    EXPECT_GE(white, 20);
}
