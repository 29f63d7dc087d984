// Drawing with the shipped libraries: places with every default symbol
// (labelled, turned, out-of-range index) and every default line type along
// a curve, on the screen and at 300 dpi printer scale, checked against
// golden PNGs and by pixel probes.
//
// Regenerate the golden images after an intended change of the drawing or
// of the libraries with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_symbol_render_test
// and look at framework/model/tests/golden/symbols_*.png before committing.

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyHatchList.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbolErrors.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kW = 480, kH = 300;

// The application comes first: the libraries load at start-up, and their
// text members are measured with the fonts of the application.
struct TGuiApp {
    TGuiApp() { EnsureGuiTestApp(); }
};

class SymbolRender : public ::testing::Test {
protected:
    TGuiApp app;
    TVyFrameworkScope framework;
};

std::unique_ptr<TVyPlace> Place(double x, double y, int index, double height, double angle = 0,
                                const QString &label = QString())
{
    auto p = std::make_unique<TVyPlace>(TVyPoint{x, y});
    p->SymbolTool()->Index = int16_t(index);
    p->SymbolTool()->Height = height;
    p->SymbolTool()->Rotangle = float(angle);
    p->SetText(label);
    p->UpdateExtension();
    return p;
}

// The world is 0..160 x 0..100; the upper half holds the places, the lower
// half one curve per line type.
void DrawScene(QPainter &canvas, TVyGrapher &g, int w, int h)
{
    g.SetViewport(0, 0, w, h);
    g.SetWindow(0, 160, 0, 100);
    canvas.fillRect(QRect(0, 0, w, h), Qt::white);
    const TVyRect clip = g.Window();
    TVySymbols &lib = *GlobalSymbols();
    for (int i = 0; i < lib.Count(); ++i) {
        const double x = 10 + (i % 8) * 20, y = 90 - (i / 8) * 18;
        Place(x, y, i, 12)->Draw(g, canvas, clip, dmNormal, nullptr);
    }
    // Labelled stations, a turned north arrow, an index beyond the library.
    const int station = 5, north = lib.Count() - 1;
    Place(30, 56, station, 14, 0, QStringLiteral("HAN"))->Draw(g, canvas, clip, dmNormal, nullptr);
    Place(55, 56, station, 14, 0, QStringLiteral("2"))->Draw(g, canvas, clip, dmNormal, nullptr);
    Place(80, 56, north, 14, M_PI / 6)->Draw(g, canvas, clip, dmNormal, nullptr);
    Place(105, 56, 999, 10)->Draw(g, canvas, clip, dmSelection, nullptr);

    TVyLineTypes &types = *GlobalLineTypes();
    for (int i = 0; i < types.Count(); ++i) {
        // A wave of eight equal segments, the same on every device.
        TVyPolyLine curve(9, true);
        const double y = 40 - i * 6;
        for (int k = 0; k <= 8; ++k)
            curve.Points().AddPoint({5 + k * 18.75, y + 3 * std::sin(k * 0.8)});
        TVyPenTool &pen = *curve.PenTool();
        pen.Style = int8_t(-(i + 1));
        pen.Color = i % 2 ? 0x00A00000 : 0x00000080;
        pen.Width = 0.4;
        curve.UpdateExtension();
        curve.Draw(g, canvas, clip, dmNormal, nullptr);
    }
}

QImage Render(bool printer)
{
    TVyGrapher g(printer);
    int w = kW, h = kH;
    if (printer) {
        g.PrinterDpiX = g.PrinterDpiY = 300;
        w = kW * 300 / 96;
        h = kH * 300 / 96;
    }
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(printer ? 11811 : 3780);
    image.setDotsPerMeterY(printer ? 11811 : 3780);
    QPainter canvas(&image);
    DrawScene(canvas, g, w, h);
    canvas.end();
    return image;
}

int Ink(const QImage &image, const QRect &r)
{
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ink += qGray(image.pixel(x, y)) < 200;
    return ink;
}

QPoint At(double x, double y, int w = kW, int h = kH)
{
    return {int(std::lround(x / 160 * w)), int(std::lround((100 - y) / 100 * h))};
}
}  // namespace

TEST_F(SymbolRender, ShippedLibrariesAreLoadedAtStartUp)
{
    ASSERT_NE(GlobalHatchList(), nullptr);
    EXPECT_EQ(GlobalHatchList()->Count(), 0);
    ASSERT_NE(GlobalSymbols(), nullptr);
    ASSERT_NE(GlobalLineTypes(), nullptr);
    EXPECT_EQ(GlobalSymbols()->Count(), 13);
    EXPECT_EQ(GlobalSymbols()->Items(5).Name(), QStringLiteral("STATION"));
    EXPECT_EQ(GlobalSymbols()->Categories().IndexOf(QStringLiteral("river facilities")), 1);
    EXPECT_EQ(GlobalLineTypes()->Count(), 6);
    EXPECT_EQ(GlobalLineTypes()->Items(2).Name(), QStringLiteral("LEVEE"));
}

TEST_F(SymbolRender, ScreenMatchesGolden)
{
    // Probes on each line type where it crosses x = 240 (thin features).
    TGoldenCheck check;
    const QRgb darkRed = qRgb(128, 0, 0), blue = qRgb(0, 0, 160);
    check.Probes = {{"line type 1", {240, 181}, darkRed}, {"line type 2", {240, 199}, blue},
                    {"line type 3", {240, 217}, darkRed}, {"line type 4", {240, 235}, blue},
                    {"line type 5", {240, 253}, darkRed}, {"line type 6", {240, 271}, blue}};
    ExpectMatchesGolden(Render(false), QStringLiteral("symbols_screen.png"), check);
}

TEST_F(SymbolRender, PrinterScaleMatchesGolden)
{
    ExpectMatchesGolden(Render(true), QStringLiteral("symbols_printer.png"), TGoldenCheck{});
}

TEST_F(SymbolRender, Probes)
{
    const QImage image = Render(false);
    // The red circle marker (entry 0) is filled at its centre.
    EXPECT_TRUE(NearRgb(image.pixel(At(10, 90)), qRgb(255, 0, 0), 40));
    // The index beyond the library draws entry 0 as well.
    EXPECT_TRUE(NearRgb(image.pixel(At(105, 56)), qRgb(255, 0, 0), 40));
    // Levee teeth stand above their line; a dashed line has nothing there.
    // Near X 5 both waves are at their base height (sin 0).
    const double levee = 40 - 2 * 6, dashed = 40;
    const QPoint lv = At(9, levee + 1.6), ds = At(9, dashed + 1.6);
    EXPECT_GT(Ink(image, QRect(lv.x() - 8, lv.y() - 2, 16, 4)), 0);
    EXPECT_EQ(Ink(image, QRect(ds.x() - 8, ds.y() - 2, 16, 4)), 0);
    // Dashes leave gaps along the dashed line.
    int gaps = 0;
    for (int x = At(6, 0).x(); x < At(12, 0).x(); ++x) {
        bool any = false;
        for (int dy = -4; dy <= 4; ++dy) any |= qGray(image.pixel(x, At(0, dashed).y() + dy)) < 200;
        gaps += !any;
    }
    EXPECT_GT(gaps, 2);
}

TEST_F(SymbolRender, LabelsReplaceTheFirstTextForOneDrawOnly)
{
    TVySymbol &station = GlobalSymbols()->Items(5);
    auto *text = dynamic_cast<TVyTrueTypeText *>(station.Entities(2));
    ASSERT_NE(text, nullptr);
    auto render = [](const QString &label) {
        QImage image(kW, kH, QImage::Format_RGB32);
        QPainter canvas(&image);
        TVyGrapher g(false);
        g.SetViewport(0, 0, kW, kH);
        g.SetWindow(0, 160, 0, 100);
        canvas.fillRect(image.rect(), Qt::white);
        Place(80, 50, 5, 40, 0, label)->Draw(g, canvas, g.Window(), dmNormal, nullptr);
        return image;
    };
    const QImage plain = render(QString());
    const QImage labelled = render(QStringLiteral("WWWW"));
    EXPECT_EQ(text->Text(), QStringLiteral("ST"));
    // The text row of the symbol (below the house) differs, the house does not.
    const QPoint textRow = At(80, 50 - 20 * 0.9);
    EXPECT_NE(Ink(plain, QRect(0, textRow.y() - 10, kW, 20)),
              Ink(labelled, QRect(0, textRow.y() - 10, kW, 20)));
    const QPoint roof = At(80, 50 + 10);
    EXPECT_EQ(Ink(plain, QRect(roof.x() - 40, roof.y() - 20, 80, 20)),
              Ink(labelled, QRect(roof.x() - 40, roof.y() - 20, 80, 20)));
}

TEST_F(SymbolRender, AFailedLibraryLoadRaisesOnceAndPlacesDrawAPlainMarker)
{
    TVyMemoryStream damaged(QByteArray::fromHex("1320c70000000000"));  // version 199
    try {
        GlobalSymbols()->LoadFromStream(damaged);
        FAIL() << "no error";
    } catch (const EVySymbolError &e) {
        EXPECT_STREQ(e.what(), "File version is wrong !");
    }
    EXPECT_EQ(GlobalSymbols()->Count(), 0);
    QImage image(kW, kH, QImage::Format_RGB32);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, kW, kH);
    g.SetWindow(0, 160, 0, 100);
    canvas.fillRect(image.rect(), Qt::white);
    for (int paint = 0; paint < 2; ++paint)
        EXPECT_NO_THROW(Place(80, 50, 3, 10)->Draw(g, canvas, g.Window(), dmNormal, nullptr));
    canvas.end();
    // The marker's cross passes through the place.
    EXPECT_LT(qGray(image.pixel(At(80, 50))), 100);
    EXPECT_GT(Ink(image, QRect(At(80, 50).x() - 20, At(80, 50).y() - 20, 40, 40)), 20);
}

namespace {
// Columns (device X) where something is drawn above the line's row.
std::vector<int> TickColumns(const QImage &image, int lineRow)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, lineRow - 8)) < 128) columns.push_back(x);
    return columns;
}

// A line type of one tick (0,0)-(0,4) at the start of a 10 long repeat,
// drawn along the segments of Line at 4 pixels per world unit.
QImage DrawTicks(const TVyVector &line, double penWidth)
{
    TVyLineTypes types;
    auto t = std::make_unique<TVyLineType>();
    auto tick = std::make_unique<TVyPolyLine>(3, true);
    tick->Points().AddPoints(TVyPointArray{{0, 0}, {0, 4}, {10, 0}});
    tick->Points().Parts().Add(0);
    tick->Points().Parts().Add(2);  // a one-point part: widens the box only
    t->Add(std::move(tick));
    const int i = types.Add(std::move(t));
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, 400, 60);
    g.SetWindow(0, 100, 0, 15);
    TVyPenTool pen;
    pen.Style = 1;
    pen.Width = penWidth;
    types.LineType(i).DrawAlong(line, pen, g, canvas, g.Window(), IdentityMatrix, dmNormal,
                                nullptr);
    return image;
}
}  // namespace

TEST_F(SymbolRender, RepeatsAbutAndTheLeftoverIsSplitBetweenBothEnds)
{
    struct Case {
        const char *name;
        double length, width;
        std::vector<double> ticks;  // world X of each repeat's start
        double lineAt, blankAt;     // along the segment: plain line, nothing
    };
    const Case cases[] = {
        {"exactly 3 repeats: no end pieces", 30, 0, {0, 10, 20}, -1, 1},
        {"3.5 repeats: a quarter repeat at each end", 35, 0, {2.5, 12.5, 22.5}, 1.5, 5},
        {"shorter than a repeat: one plain line", 8, 0, {}, 4, -1},
        {"pen width 2 doubles the repeat", 50, 2, {5, 25}, 4, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVyVector line(2);
        line.AddPoints(TVyPointArray{{10, 2}, {10 + c.length, 2}});
        const QImage image = DrawTicks(line, c.width);
        const int row = int(std::lround((15 - 2) / 15.0 * 60));
        // End pieces and short segments are plain lines; the repeats of
        // this line type draw only their ticks.
        if (c.lineAt >= 0) {
            EXPECT_LT(qGray(image.pixel(int(std::lround((10 + c.lineAt) * 4)), row)), 128);
        }
        if (c.blankAt >= 0) {
            EXPECT_GT(qGray(image.pixel(int(std::lround((10 + c.blankAt) * 4)), row)), 128);
        }
        std::vector<int> expected;
        for (double x : c.ticks) expected.push_back(int(std::lround((10 + x) * 4)));
        std::vector<int> found = TickColumns(image, row);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t k = 0; k < found.size(); ++k) EXPECT_NEAR(found[k], expected[k], 1);
    }
}

TEST_F(SymbolRender, PartsAreWalkedSeparately)
{
    TVyVector line(6);
    line.StartNewPart();
    line.AddPoints(TVyPointArray{{5, 2}, {25, 2}});
    line.StartNewPart();
    line.AddPoints(TVyPointArray{{40, 2}, {60, 2}});
    line.StartNewPart();
    line.AddPoints(TVyPointArray{{70, 2}, {80, 2}});
    const std::vector<int> found = TickColumns(DrawTicks(line, 0), 52);
    const std::vector<int> expected = {20, 60, 160, 200, 280};
    ASSERT_EQ(found.size(), expected.size());
    for (size_t k = 0; k < found.size(); ++k) EXPECT_NEAR(found[k], expected[k], 1);
}

TEST_F(SymbolRender, PlaceOfHeightZeroDrawsNothingAlsoWhenSelected)
{
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, kW, kH);
    g.SetWindow(0, 160, 0, 100);
    Place(80, 50, 0, 0)->Draw(g, canvas, g.Window(), dmSelection, nullptr);
    canvas.end();
    EXPECT_EQ(Ink(image, image.rect().adjusted(0, 0, -1, -1)), 0);
}
