// Drawing of the entity kinds: every kind at two scales, unselected and
// selected (with its editing handles), on the screen canvas, checked against
// a golden PNG with a tolerance and by pixel probes; the same page printed
// to PDF through a printer grapher.
//
// Regenerate the golden image after an intended change of the drawing with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_entity_render_test
// and look at framework/model/tests/golden/entities.png before committing.

#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// At scale 1 the window 0..240 by 0..160 maps onto a panel of the same size in pixels, one world
// unit per pixel.
constexpr int kPanelW = 240, kPanelH = 160;
// Values are in TColor's own form and go through Rgb() before being compared with QImage pixels.
constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00A000, kCyan = 0xFFFF00,
                 kOrange = 0x0080FF, kGrey = 0x808080;

// Sets the pen (style 1, width 0, given colour). The fill pattern, fore colour, white back colour
// and full fill factor are set only for entities whose BrushTool is non-null.
void Style(TVyEntity &e, TColor penColor, int8_t pattern, TColor fore)
{
    TVyPenTool &pen = *e.PenTool();
    pen.Style = 1;
    pen.Color = penColor;
    pen.Width = 0;
    if (TVyBrushTool *b = e.BrushTool()) {
        b->Pattern = pattern;
        b->ForeColor = fore;
        b->BackColor = clWhite;
        b->FillFactor = 1;
    }
}

// The scene's features, in drawing order; `omit` leaves one out.
constexpr int kSceneFeatures = 9;

// Features are added in a fixed order, so omit = i removes the i-th one: 0 is the polyline and 8
// the bar. An omit outside 0..8 leaves the scene whole. Entities are rebuilt on each call, so
// every panel draws from fresh state.
std::vector<std::unique_ptr<TVyEntity>> Scene(int omit = -1)
{
    std::vector<std::unique_ptr<TVyEntity>> s;

    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->Points().AddPoints({{10, 20}, {30, 50}, {50, 20}, {70, 40}, {95, 20}});
    line->ArcSegments().Add(0);
    line->SegmentToBezier(3);
    Style(*line, kRed, 0, 0);
    line->PenTool()->Width = 1;
    line->SetDirectionMarks(true);
    line->SetDirectionMarkShape(0);
    line->SetDirectionMarkPositions(2);
    s.push_back(std::move(line));

    auto holed = std::make_unique<TVyPolygon>(2, true);
    TVyVector &hp = holed->Points();
    // Two parts: the outer square, then an inner square that the pixel probe at (127,27) expects
    // to stay white as a hole.
    hp.StartNewPart();
    hp.AddPoints({{110, 10}, {150, 10}, {150, 50}, {110, 50}, {110, 10}});
    hp.StartNewPart();
    hp.AddPoints({{120, 20}, {135, 20}, {135, 35}, {120, 35}, {120, 20}});
    Style(*holed, clBlack, 1, kBlue);
    s.push_back(std::move(holed));

    auto half = std::make_unique<TVyPolygon>(2, true);
    half->Points().AddPoints({{165, 10}, {230, 10}, {200, 55}, {165, 10}});
    Style(*half, clBlack, 6, kGreen);
    half->BrushTool()->FillFactor = 0.5f;
    // Half the triangle is filled, from the bottom upwards.
    half->BrushTool()->FillDirection = fdBottomTop;
    half->SetShadow(true);
    s.push_back(std::move(half));

    auto rect = std::make_unique<TVyRectangle>(TVyPoint{12, 70}, TVyPoint{72, 110});
    rect->SetCornerRadius(8);
    rect->SetRotangle(0.2);
    Style(*rect, kBlue, 1, kOrange);
    rect->SetShadow(true);
    s.push_back(std::move(rect));

    auto pie = std::make_unique<TVyArc>(TVyPoint{135, 80}, TVyPoint{115, 100}, TVyPoint{95, 80});
    pie->SetKind(1);
    Style(*pie, clBlack, 1, kGreen);
    s.push_back(std::move(pie));

    auto chord = std::make_unique<TVyArc>(TVyPoint{150, 70}, TVyPoint{170, 95}, TVyPoint{200, 75});
    chord->SetKind(2);
    Style(*chord, clBlack, 1, kGrey);
    s.push_back(std::move(chord));

    auto open = std::make_unique<TVyArc>(TVyPoint{215, 70}, TVyPoint{228, 90}, TVyPoint{215, 110});
    open->SetKind(0);
    Style(*open, kRed, 0, 0);
    open->PenTool()->Width = 1.5;
    s.push_back(std::move(open));

    auto ellipse = std::make_unique<TVyEllipse>(TVyPoint{110, 115}, TVyPoint{200, 150});
    ellipse->SetRotangle(0.25);
    Style(*ellipse, clBlack, 1, kCyan);
    s.push_back(std::move(ellipse));

    auto bar = std::make_unique<TVyPolygon>(2, true);
    bar->Points().AddPoints({{20, 125}, {80, 125}, {80, 150}, {20, 150}, {20, 125}});
    Style(*bar, kRed, 1, kRed);
    bar->BrushTool()->FillFactor = 0.4f;
    // 40 % of the bar is filled from the left: x 20..44 of 20..80.
    bar->BrushTool()->FillDirection = fdLeftRight;
    s.push_back(std::move(bar));
    if (omit >= 0 && omit < int(s.size())) s.erase(s.begin() + omit);
    return s;
}

// Draws the scene into one panel: window `window` onto the device rectangle
// `panel`, normally or selected with the handles.
void DrawPanel(QPainter &canvas, TVyGrapher &g, const QRect &panel, const TVyRect &window,
               bool selected, int omit)
{
    // The viewport is given as device left, top, right, bottom.
    g.SetViewport(panel.left(), panel.top(), panel.left() + panel.width(),
                  panel.top() + panel.height());
    // SetWindow takes its arguments in the order X1, X2, Y1, Y2.
    g.SetWindow(window.X1, window.X2, window.Y1, window.Y2);
    // save and restore wrap the clip and pen changes so the next panel starts from the canvas
    // state as it was.
    canvas.save();
    canvas.setClipRect(panel);
    canvas.fillRect(panel, Qt::white);
    const TVyRect clip = g.Window();
    for (auto &e : Scene(omit)) {
        e->Draw(g, canvas, clip, selected ? dmSelection : dmNormal, nullptr);
        if (selected) e->DrawControlPoints(g, canvas, true, true, true, clip);
    }
    canvas.setClipping(false);
    canvas.setPen(Qt::gray);
    canvas.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the right and bottom border lines inside the panel.
    canvas.drawRect(panel.adjusted(0, 0, -1, -1));
    canvas.restore();
}

// Four panels: scale 1 and scale 1/2, each unselected and selected.
void DrawPage(QPainter &canvas, TVyGrapher &g, int panelW, int panelH, int omit = -1)
{
    // full maps one world unit to one pixel. half shows twice the area, so world (60,30) lands at
    // device (30, 160 + 160 - 15) in the lower-left panel.
    const TVyRect full{0, 0, double(kPanelW), double(kPanelH)};
    const TVyRect half{0, 0, 2.0 * kPanelW, 2.0 * kPanelH};
    DrawPanel(canvas, g, QRect(0, 0, panelW, panelH), full, false, omit);
    DrawPanel(canvas, g, QRect(panelW, 0, panelW, panelH), full, true, omit);
    DrawPanel(canvas, g, QRect(0, panelH, panelW, panelH), half, false, omit);
    DrawPanel(canvas, g, QRect(panelW, panelH, panelW, panelH), half, true, omit);
}

QImage RenderScreen(int omit = -1)
{
    QImage image(2 * kPanelW, 2 * kPanelH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    // false selects the screen grapher; the PDF test passes true.
    TVyGrapher g(false);
    g.SetResolutionsFromDevice(image);
    DrawPage(canvas, g, kPanelW, kPanelH, omit);
    return image;
}

QRgb Rgb(TColor c)
{
    return VyToQColor(c).rgb();
}

// Device position of a world point in the top-left panel (scale 1).
QPoint At(double x, double y)
{
    // Flips y because world y grows upwards and device y downwards: At(60,30) is (60,130). The int
    // casts truncate.
    return QPoint(int(x), int(kPanelH - y));
}

class EntityRender : public ::testing::Test {
protected:
    // Fixes the global preferences, so sampling counts, shadow offset and visibility limits do not
    // depend on earlier tests.
    void SetUp() override
    {
        EnsureGuiTestApp();
        TVyPreferences &p = GlobalPreferences();
        p.ReferencePoint = InvalidPoint;
        p.ArcPoints = 20;
        p.BezierPoints = 50;
        p.EllipsePoints = 50;
        p.ShadowOffset = 3;
        p.ShadowDirection = 0;
        p.MinVisiblePermille = 5;
    }
};
}  // namespace

// Regions of 16 x 16 pixels may differ in 4 pixels; the probes sit on the
// thin features (lines, arcs, outlines, handles) at both scales.
TGoldenCheck EntitiesCheck()
{
    const QRgb red = Rgb(kRed), black = Rgb(clBlack);
    TGoldenCheck check;
    // Adding QPoint(kPanelW, 0) moves a probe into the selected panel to the right.
    check.Probes = {
        {"zigzag polyline", At(60, 30), red},
        {"open arc", At(228, 90), red},
        {"pie outline", At(115, 100), black},
        {"chord outline", At(170, 95), black},
        {"holed polygon outline", At(110, 30), black},
        {"half-filled triangle outline", At(197, 10), black},
        {"ellipse outline", At(120, 115), black},
        {"selected polyline: selection pen", At(60, 30) + QPoint(kPanelW, 0), red},
        {"handle on a polyline point", At(50, 20) + QPoint(kPanelW, 0), qRgb(0, 255, 0)},
        {"zigzag polyline at half scale", QPoint(30, kPanelH + kPanelH - 15), red},
        {"open arc at half scale", QPoint(114, kPanelH + kPanelH - 45), red},
    };
    return check;
}

TEST_F(EntityRender, ScreenDrawingMatchesGolden)
{
    ExpectMatchesGolden(RenderScreen(), QStringLiteral("entities.png"), EntitiesCheck());
}

// Leaving any one feature out of the scene must fail the comparison, and the
// polyline's absence must show at its probe.
TEST_F(EntityRender, SceneWithAFeatureLeftOutFailsTheComparison)
{
    const QImage golden = LoadGoldenImage(QStringLiteral("entities.png"));
    ASSERT_FALSE(golden.isNull());
    // The full scene must match first, so any failure in the loop comes from the omission alone.
    ASSERT_TRUE(CompareWithGolden(RenderScreen(), golden, EntitiesCheck()).Matches());
    for (int omit = 0; omit < kSceneFeatures; ++omit) {
        SCOPED_TRACE(omit);
        const TGoldenResult r = CompareWithGolden(RenderScreen(omit), golden, EntitiesCheck());
        EXPECT_FALSE(r.Matches());
        // Feature 0 is the polyline, and a failure must name its probe.
        if (omit == 0) {
            const bool probed = std::any_of(r.Failures.begin(), r.Failures.end(), [](auto &f) {
                return f.find("probe \"zigzag polyline\"") != std::string::npos;
            });
            EXPECT_TRUE(probed);
        }
    }
}

TEST_F(EntityRender, PixelProbes)
{
    // Fill colours are checked within a tolerance of 40 by NearRgb. The bar probes at x 30 and 70
    // fall on either side of its filled 20..44.
    const QImage image = RenderScreen();
    struct Probe {
        const char *what;
        QPoint at;
        QRgb colour;
    } probes[] = {
        {"ellipse fill", At(135, 128), Rgb(kCyan)},
        {"hole of the polygon", At(127, 27), Rgb(clWhite)},
        {"polygon fill", At(113, 45), Rgb(kBlue)},
        {"pie fill", At(115, 88), Rgb(kGreen)},
        {"filled part of the bar (left 40%)", At(30, 138), Rgb(kRed)},
        {"unfilled part of the bar", At(70, 138), Rgb(clWhite)},
        {"rounded rectangle fill", At(42, 90), Rgb(kOrange)},
        {"corner cut off by the rounding", At(13, 72), Rgb(clWhite)},
        {"selected ellipse: selection brush", At(kPanelW + 135, 128),
         Rgb(GlobalPreferences().SelectionBrush.ForeColor)},
    };
    for (const Probe &p : probes)
        EXPECT_TRUE(NearRgb(image.pixel(p.at), p.colour, 40))
            << p.what << " at " << p.at.x() << "," << p.at.y() << ": " << std::hex
            << image.pixel(p.at);
}

TEST_F(EntityRender, PageprintsToPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("entities.pdf"));
    {
        QPdfWriter writer(pdf);
        // 300 dpi on A4 with 10 mm margins.
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        // Closing this scope ends the painter and the writer, so the PDF is complete on disk
        // before its size is checked.
        QPainter canvas(&writer);
        TVyGrapher g(true);
        g.SetResolutionsFromDevice(writer);
        EXPECT_EQ(g.PrinterDpiY, 300);
        // Integer arithmetic: 1000 * 160 / 240 = 666.
        const int panelW = 1000, panelH = panelW * kPanelH / kPanelW;
        DrawPage(canvas, g, panelW, panelH);
    }
    ASSERT_GT(QFileInfo(pdf).size(), 1000);
    // Rasterise the page and probe the ellipse fill of the first panel.
    const QString pdftoppm = QStringLiteral("/usr/bin/pdftoppm");
    // Rasterising needs pdftoppm; without it the test stops here as skipped, after the PDF checks.
    if (!QFileInfo::exists(pdftoppm)) GTEST_SKIP() << "pdftoppm is not installed";
    QProcess p;
    // -singlefile with the prefix "page" writes page.png at 75 dpi.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("75"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // 1000 device pixels at 300 dpi are 250 pixels at 75 dpi, after the
    // 10 mm margin (about 30 pixels).
    const double k = 250.0 / kPanelW;
    // 10 / 25.4 * 75 = 29.53, plus 0.5 truncates to 30 pixels. With k = 250/240, the ellipse probe
    // at world (155,132) lands at (30 + 161, 30 + 29).
    const int margin = int(10 / 25.4 * 75 + 0.5);
    const QPoint ellipse(margin + int(155 * k), margin + int((kPanelH - 132) * k));
    EXPECT_TRUE(NearRgb(page.pixel(ellipse), Rgb(kCyan), 40)) << std::hex << page.pixel(ellipse);
    const QPoint hole(margin + int(127 * k), margin + int((kPanelH - 27) * k));
    EXPECT_TRUE(NearRgb(page.pixel(hole), Rgb(clWhite), 40)) << std::hex << page.pixel(hole);
    // Keeps the rasterised page in the build directory for inspection.
    page.save(QStringLiteral(USTRAVI_BINARY_DIR "/entities_pdf_page.png"));
}

TEST_F(EntityRender, PrintingRestoresTheScreenSampling)
{
    TVyEllipse e({0, 0}, {10, 4});
    TVyArc a({1, 0}, {0, 1}, {-1, 0});
    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->Points().AddPoints({{0, 0}, {10, 0}});
    line->SegmentToBezier(0);
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter canvas(&image);
    TVyGrapher g(true);
    // A printer grapher with a print resolution above the screen's; the test expects these exact
    // sample counts afterwards, and the global BezierPoints must still hold the 50 set in SetUp.
    g.PrinterDpiX = g.PrinterDpiY = 300;
    g.ScreenDpiX = g.ScreenDpiY = 96;
    g.SetViewport(0, 0, 100, 100);
    g.SetWindow(-10, 10, -10, 10);
    e.Draw(g, canvas, g.Window(), dmNormal, nullptr);
    a.Draw(g, canvas, g.Window(), dmNormal, nullptr);
    line->Draw(g, canvas, g.Window(), dmNormal, nullptr);
    EXPECT_EQ(e.PointCount(), 80);
    EXPECT_EQ(e.DrawPoints().Count(), 81);
    EXPECT_EQ(a.PointCount(), 20);
    EXPECT_EQ(a.DrawPoints().Count(), 20);
    EXPECT_EQ(line->DrawPoints().Count(), 52);
    EXPECT_EQ(GlobalPreferences().BezierPoints, 50);
}

// In rubber-band drawing the canvas pen draws; a rectangle draws dotted,
// except as a transient feedback shape (ID -2), and an arc adds its two
// dotted radii.
TEST_F(EntityRender, RubberBandDecorations)
{
    // Draws in rubber-band mode with a black one-pixel canvas pen; the window 0..100 maps one unit
    // to one pixel.
    auto render = [](TVyEntity &e) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        canvas.setPen(QPen(Qt::black, 1));
        TVyGrapher g(false);
        g.SetViewport(0, 0, 100, 100);
        g.SetWindow(0, 100, 0, 100);
        e.Draw(g, canvas, g.Window(), dmRubberPen, nullptr);
        return image;
    };
    // Counts dark pixels (grey below 128) from x1 to x2 inclusive; 20..80 spans 61 pixels.
    auto inkOnRow = [](const QImage &image, int y, int x1, int x2) {
        int ink = 0;
        for (int x = x1; x <= x2; ++x) ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    };
    TVyRectangle rect({10, 20}, {90, 80});
    const QImage dotted = render(rect);
    rect.SetID(-2);
    const QImage solid = render(rect);
    const int y = 100 - 20;  // the bottom edge
    // Solid needs at least 60 of those 61 pixels; dotted must fall between 16 and 44.
    EXPECT_GE(inkOnRow(solid, y, 20, 80), 60);
    EXPECT_LT(inkOnRow(dotted, y, 20, 80), 45);
    EXPECT_GT(inkOnRow(dotted, y, 20, 80), 15);

    // The three points lie on a circle of radius 30 about (50,50). The arc runs over the top, so
    // row y = 50 between x 25 and 75 holds ink only from the radii.
    TVyArc arc({80, 50}, {50, 80}, {20, 50});
    const QImage withRadii = render(arc);
    EXPECT_GT(inkOnRow(withRadii, 50, 25, 75), 10);  // the radii along y = 50
    arc.SetID(-2);
    // As ID -2 the arc draws no radii, leaving that stretch of the row blank.
    EXPECT_EQ(inkOnRow(render(arc), 50, 25, 75), 0);
}
