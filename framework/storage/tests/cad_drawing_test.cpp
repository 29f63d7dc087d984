/*
 * Tests the DXF reader and renderer on drawings kept in the source tree. Each of three format
 * versions is opened, its extents, layers and texts are checked, and it is drawn into an image
 * that is then compared by probe pixels and against a golden image. Device maps drawing units to
 * pixels. Helpers count ink, runs of ink along a row, and pixels found again under a mirror map,
 * so the pattern-hatch and mirrored-text tests can measure density and placement. Further tests
 * cover layer switches, the extended open, progress callbacks, per-file reading, malformed files,
 * bulge arcs and a drawing that a Python script writes with ezdxf.
 */
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/storage/cad/VyDxfObject.h"
#include "framework/storage/cad/VyDxfReader.h"
#include "framework/storage/tests/support/PeerTools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

QString DrawingPath(const char *name)
{
    // Resolves names under the source tree's data/cad folder, so the drawings are read in place.
    return QStringLiteral(USTRAVI_SOURCE_DIR "/framework/storage/tests/data/cad/") +
           QString::fromLatin1(name);
}

// The coverage drawings span 0..200 x 0..100; drawn into 800 x 400 pixels
// their edges fall on the first and last pixels.
constexpr int Width = 800, Height = 400;
QPoint Device(double x, double y)
{
    // Scales x by 3.995 and flips y with 3.99, so 0..200 x 0..100 lands on 0..799 x 0..399: (200,
    // 0) becomes (799, 399) and (0, 100) becomes (0, 0).
    return QPoint(int(std::lround(x * 3.995)), int(std::lround((100 - y) * 3.99)));
}

// Fonts need the application object.
const bool GuiReady = [] {
    // Runs once during static initialisation, before any test draws text.
    EnsureGuiTestApp();
    return true;
}();

QImage Render(TIDXFObject &drawing)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    // A black background means coloured probes and the gray threshold of 60 see only drawn ink.
    image.fill(Qt::black);
    QPainter painter(&image);
    // Draws into the whole image and expects 1 for success; the failing-file test expects 0.
    EXPECT_EQ(drawing.Draw(painter, {0, 0, Width, Height}), 1);
    return image;
}

bool AnyPixelNear(const QImage &image, QPoint at, int radius, QRgb colour)
{
    // Scans a (2 radius + 1) square around at and skips pixels outside the image, so a probe at an
    // edge still works; radius 2 checks 25 pixels.
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (image.rect().contains(x, y) && NearRgb(image.pixel(x, y), colour, 60)) return true;
        }
    }
    return false;
}

const TVyCadEntity *FindText(const TVyCadDrawing &d, const QString &text)
{
    for (const TVyCadEntity &e : d.ModelSpace) {
        // Looks only in ModelSpace and returns the first text entity with exactly this text.
        if (e.Kind == TVyCadEntity::ekText && e.Text == text) return &e;
    }
    return nullptr;
}

struct TVersionCase {
    const char *File;
    const char *Golden;
    bool Modern;  // ellipse, spline, mtext, hatches, dimension
};

class CadCoverage : public testing::TestWithParam<TVersionCase> {};

TEST_P(CadCoverage, OpensListsAndDraws)
{
    const TVersionCase &c = GetParam();
    TIDXFObject drawing(0, DrawingPath(c.File));
    // Stops this case with the reader's error text when the file does not open.
    ASSERT_NE(drawing.Handle(), 0) << drawing.LastError().toStdString();

    // Checks the 0..200 x 0..100 span through Extents and again through the integer DrawRect.
    const double *ext = drawing.Extents();
    EXPECT_NEAR(ext[0], 0, 1e-9);
    EXPECT_NEAR(ext[1], 100, 1e-9);  // top
    EXPECT_NEAR(ext[3], 200, 1e-9);
    EXPECT_NEAR(ext[4], 0, 1e-9);  // bottom
    EXPECT_EQ(drawing.DrawRect().Right, 200);
    EXPECT_EQ(drawing.DrawRect().Top, 100);

    TAdxfLayers &layers = drawing.Layers();
    int red = -1, hidden = -1;
    for (int i = 0; i < layers.Count(); ++i) {
        if (layers.GetLayer(i)->Name() == "RED") red = i;
        if (layers.GetLayer(i)->Name() == "HIDDEN") hidden = i;
    }
    ASSERT_GE(red, 0);
    ASSERT_GE(hidden, 0);
    // A layer's Strings entry is its name followed by its index, e.g. "RED2" when RED sits at
    // index 2.
    EXPECT_EQ(layers.Strings(red), "RED" + QString::number(red));
    EXPECT_TRUE(layers.GetLayer(red)->GetVisible());
    EXPECT_FALSE(layers.GetLayer(hidden)->GetVisible());

    // Korean text, whether stored as escapes (R12), CP949 (R2000) or UTF-8.
    EXPECT_NE(FindText(*drawing.Drawing(), QStringLiteral("하천 대장")), nullptr);
    if (c.Modern) {
        EXPECT_NE(FindText(*drawing.Drawing(), QStringLiteral("첫째 줄\n둘째 줄")), nullptr);
    }

    const QImage image = Render(drawing);
    const QString shot = QStringLiteral(USTRAVI_BINARY_DIR "/cad_") + c.Golden;
    // The image is saved to the build folder before any pixel check, so a failing render can be
    // inspected.
    image.save(shot);

    // Each probe gives a drawing point, a colour and a pixel radius. The text probe gets 8 pixels,
    // since glyph strokes need not cross its centre.
    std::vector<TGoldenProbe> probes = {
        {"red frame, bottom edge", Device(100, 0), qRgb(255, 0, 0), 2},
        {"red frame, left edge", Device(0, 50), qRgb(255, 0, 0), 2},
        {"green circle", Device(45, 70), qRgb(0, 255, 0), 2},
        {"green arc top", Device(30, 45), qRgb(0, 255, 0), 2},
        {"blue bulge top", Device(90, 90), qRgb(0, 0, 255), 2},
        {"blue straight part", Device(70, 80), qRgb(0, 0, 255), 2},
        {"magenta square", Device(110, 70), qRgb(255, 0, 255), 2},
        {"korean text", Device(63, 53), qRgb(255, 255, 255), 8},
        {"mirrored, turned flag", Device(71.5, 16.7), qRgb(255, 0, 0), 3},
        {"scaled flag", Device(53, 29), qRgb(255, 0, 0), 3},
    };
    // R12 lacks these entity kinds, so they are probed only in the newer versions.
    if (c.Modern) {
        probes.push_back({"cyan ellipse", Device(180, 75), qRgb(0, 255, 255), 2});
        probes.push_back({"solid hatch", Device(120, 20), qRgb(255, 0, 0), 0});
        probes.push_back({"pattern hatch", Device(120, 42), qRgb(255, 255, 255), 4});
        probes.push_back({"dimension line", Device(165, 55), qRgb(0, 255, 0), 3});
        probes.push_back({"mtext", Device(62, 38), qRgb(0, 255, 0), 6});
        probes.push_back({"spline", Device(140, 20), qRgb(255, 255, 0), 3});
    }
    for (const TGoldenProbe &p : probes)
        EXPECT_TRUE(AnyPixelNear(image, p.At, p.Radius, p.Colour)) << p.What << " in " << c.File;
    // The switched-off layer's diagonal is not drawn.
    EXPECT_FALSE(AnyPixelNear(image, Device(100, 50), 1, qRgb(255, 255, 255))) << c.File;

    TGoldenCheck check;
    check.Probes = probes;
    // The same probes go to the golden comparison along with the image.
    ExpectMatchesGolden(image, QString::fromLatin1(c.Golden), check);
}

// One instance per version; only R12 runs with Modern false.
INSTANTIATE_TEST_SUITE_P(Versions, CadCoverage,
                         testing::Values(TVersionCase{"coverage_r12.dxf", "cad_r12.png", false},
                                         TVersionCase{"coverage_r2000.dxf", "cad_r2000.png", true},
                                         TVersionCase{"coverage_r2018.dxf", "cad_r2018.png",
                                                      true}));

// Pattern hatches draw their pattern's lines clipped to the boundary, and
// the text of a mirrored insert reads mirrored, as ezdxf's drawing add-on
// shows them (tools/cad/make_test_drawings.py --render).
class CadPatterns : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh drawing and rendering; an ASSERT that fails here stops the test
        // before its body runs.
        drawing = std::make_unique<TIDXFObject>(0, DrawingPath("patterns_r2018.dxf"));
        ASSERT_NE(drawing->Handle(), 0) << drawing->LastError().toStdString();
        image = Render(*drawing);
    }

    // Runs of pixels of the colour along a row of the drawing from x1 to x2.
    int Runs(double y, double x1, double x2, QRgb colour) const
    {
        // Counts entries into ink along the row: ink, gap, ink, ink gives 2 runs.
        int runs = 0;
        bool in = false;
        const QPoint a = Device(x1, y), b = Device(x2, y);
        // Only row a.y() is read; b differs from a only in x.
        for (int x = a.x(); x <= b.x(); ++x) {
            const bool ink = NearRgb(image.pixel(x, a.y()), colour, 60);
            runs += ink && !in;
            in = ink;
        }
        return runs;
    }

    int Ink(double x1, double y1, double x2, double y2) const
    {
        // Device flips y, so (x1, y2) is the top-left corner and (x2, y1) the bottom-right; a
        // pixel counts as ink when its gray is above 60.
        const QRect r(Device(x1, y2), Device(x2, y1));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) > 60;
        return n;
    }

    // Share of the ink pixels of a drawing rectangle found again (within a
    // pixel) where map sends them.
    double Matched(double x1, double y1, double x2, double y2,
                   const std::function<QPoint(QPoint)> &map) const
    {
        const QRect r(Device(x1, y2), Device(x2, y1));
        int ink = 0, found = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (qGray(image.pixel(x, y)) <= 60) continue;
                ++ink;
                const QPoint m = map(QPoint(x, y));
                bool hit = false;
                // The mapped point and its eight neighbours are searched, so a one-pixel rounding
                // difference still counts as found.
                for (int dy = -1; dy <= 1 && !hit; ++dy)
                    for (int dx = -1; dx <= 1 && !hit; ++dx)
                        hit = image.rect().contains(m.x() + dx, m.y() + dy) &&
                              qGray(image.pixel(m.x() + dx, m.y() + dy)) > 60;
                found += hit;
            }
        }
        // A rectangle with no ink yields 0 instead of dividing by zero.
        return ink ? double(found) / ink : 0;
    }

    std::unique_ptr<TIDXFObject> drawing;
    QImage image;
};

TEST_F(CadPatterns, PatternLinesAreRead)
{
    std::vector<const TVyCadEntity *> hatches;
    for (const TVyCadEntity &e : drawing->Drawing()->ModelSpace)
        if (e.Kind == TVyCadEntity::ekHatch) hatches.push_back(&e);
    // Five hatches in file order; the first pattern has a single line at 45 degrees.
    ASSERT_EQ(hatches.size(), 5u);
    ASSERT_EQ(hatches[0]->Pattern.size(), 1u);
    EXPECT_EQ(hatches[0]->Pattern[0].Angle, 45);
    EXPECT_NEAR(hatches[0]->Pattern[0].Offset.y(), 2.2450640303, 1e-9);
    ASSERT_EQ(hatches[1]->Pattern.size(), 2u);
    EXPECT_EQ(hatches[1]->Pattern[1].Angle, 165);
    ASSERT_EQ(hatches[2]->Pattern.size(), 3u);
    // In DXF dash lists a negative length is a gap, so this line starts with a gap, while the
    // fourth hatch's line starts with a dash.
    EXPECT_EQ(hatches[2]->Pattern[2].Dashes, (std::vector<double>{-1.5875, 1.5875}));
    EXPECT_EQ(hatches[2]->Pattern[2].Base, QPointF(1.5875, 0));
    EXPECT_EQ(hatches[3]->Pattern[0].Dashes, (std::vector<double>{3.175, -3.175}));
}

TEST_F(CadPatterns, DrawsAsTheGoldenImage)
{
    image.save(QStringLiteral(USTRAVI_BINARY_DIR "/cad_patterns.png"));
    TGoldenCheck check;
    check.Probes = {
        {"ANSI31 line through the corner", Device(5.5, 5.5), qRgb(255, 255, 255), 2},
        {"ANSI37 lines", Device(60, 20), qRgb(0, 255, 0), 4},
        {"BRICK", Device(100, 20), qRgb(0, 0, 255), 3},
        {"DASH", Device(141, 6.35), qRgb(255, 255, 0), 3},
        {"triangle", Device(170, 10), qRgb(255, 0, 255), 3},
    };
    ExpectMatchesGolden(image, QStringLiteral("cad_patterns.png"), check);
}

TEST_F(CadPatterns, LinesFollowThePatternAndStayInside)
{
    const QRgb white = qRgb(255, 255, 255), magenta = qRgb(255, 0, 255);
    // ANSI31 at scale 1: lines 3.175 apart at 45 degrees cross a row every
    // 4.49 units: 28 units hold six or seven of them.
    const int below = Runs(8, 6, 34, white);
    EXPECT_GE(below, 6);
    EXPECT_LE(below, 7);
    // The island is left empty, and nothing spills out of the square.
    EXPECT_EQ(Ink(16.5, 16.5, 23.5, 23.5), 0);
    EXPECT_EQ(Ink(36, 6, 44, 34), 0);
    // At half the scale on the triangle: twice as dense; nothing above its
    // slanted edge.
    EXPECT_GE(Runs(8, 166, 180, magenta), 5);
    EXPECT_EQ(Ink(185, 20, 194, 34), 0);
    // DASH: dashes and gaps of 3.175 along rows 3.175 apart.
    int dashes = 0;
    // Three nearby rows are tried and the best is kept, because one pixel row can miss a thin dash
    // line.
    for (double y : {12.5, 12.7, 12.9})
        dashes = std::max(dashes, Runs(y, 126, 154, qRgb(255, 255, 0)));
    // 28 units over a dash-plus-gap period of 6.35 hold four or five dashes.
    EXPECT_GE(dashes, 4);
    EXPECT_LE(dashes, 5);
}

TEST_F(CadPatterns, MirroredInsertTextReadsMirrored)
{
    // The plain sign spans 20..50 x 60..72; mirrored in X it spans
    // 80..110 (x -> 130 - x), mirrored in Y 130..160 x 72..84 (y -> 144 - y).
    const auto mirrorX = [](QPoint p) {
        // Undoes Device to get drawing coordinates, then maps x to 130 - x: the sign's point (22,
        // 62) lands on (108, 62).
        const double x = p.x() / 3.995, y = 100 - p.y() / 3.99;
        return Device(130 - x, y);
    };
    const auto mirrorY = [](QPoint p) {
        const double x = p.x() / 3.995, y = 100 - p.y() / 3.99;
        // Shifts x by 110 and maps y to 144 - y: (22, 62) lands on (132, 82).
        return Device(x + 110, 144 - y);
    };
    // Requires more than 100 ink pixels, so the ratios below rest on real text.
    ASSERT_GT(Ink(22, 62, 48, 70), 100);
    EXPECT_GT(Matched(22, 62, 48, 70, mirrorX), 0.9);
    EXPECT_GT(Matched(22, 62, 48, 70, mirrorY), 0.9);
    // Not merely the same text unmirrored in the same place.
    const auto shifted = [](QPoint p) {
        // A plain 60-unit shift moves the sign onto the X-mirrored sign's place; only unmirrored
        // glyphs would match that well.
        return QPoint(p.x() + int(std::lround(60 * 3.995)), p.y());
    };
    EXPECT_LT(Matched(22, 62, 48, 70, shifted), 0.7);
}

TEST(CadDrawing, LayerSwitchesAndDrawRect)
{
    TIDXFObject drawing(0, DrawingPath("coverage_r2000.dxf"));
    ASSERT_NE(drawing.Handle(), 0);
    for (int i = 0; i < drawing.Layers().Count(); ++i) {
        TAdxfLayer *layer = drawing.Layers().GetLayer(i);
        // Swaps the two layers: RED off, HIDDEN on.
        if (layer->Name() == "RED") layer->SetVisible(false);
        if (layer->Name() == "HIDDEN") layer->SetVisible(true);
    }
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    EXPECT_EQ(drawing.Draw(painter, {0, 0, 200, 100}), 1);
    painter.end();
    EXPECT_EQ(drawing.DrawRect().Right, 200);
    EXPECT_EQ(drawing.DrawRect().Bottom, 100);
    // No red near the middle of the bottom row, where the RED frame's bottom edge runs.
    EXPECT_FALSE(AnyPixelNear(image, QPoint(100, 99), 1, qRgb(255, 0, 0)));
    // The shown layer's diagonal now crosses the middle.
    EXPECT_TRUE(AnyPixelNear(image, QPoint(100, 50), 2, qRgb(255, 255, 0)));
}

TEST(CadDrawing, ExtendedOpenDrawsDefaultColourBlack)
{
    // The extra true argument selects the extended open; on a white page the default colour must
    // come out black, checked at the Korean text.
    TIDXFObject drawing(0, true, DrawingPath("coverage_r2018.dxf"));
    ASSERT_NE(drawing.Handle(), 0);
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing.Draw(painter, {0, 0, Width, Height});
    painter.end();
    EXPECT_TRUE(AnyPixelNear(image, Device(63, 53), 8, qRgb(0, 0, 0)));
}

TEST(CadDrawing, ProgressIsReported)
{
    std::vector<int> seen;
    // The callback records each percentage and returns 0.
    TIDXFObject::SetProgressProc([&seen](int percent) {
        seen.push_back(percent);
        return 0;
    });
    TIDXFObject drawing(0, DrawingPath("coverage_r2018.dxf"));
    // Cleared right after the open, so later tests run without the callback.
    TIDXFObject::SetProgressProc({});
    ASSERT_FALSE(seen.empty());
    // Percentages must never go down and must end at 100.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

// Each drawing is read from its own path: two drawings open side by side,
// and no temporary folder is needed.
TEST(CadDrawing, ReadsFromItsOwnPath)
{
    QTemporaryDir dir;
    // TMPDIR points at a folder that does not exist while both drawings open, and is restored
    // afterwards.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent-folder");
    TIDXFObject r12(0, DrawingPath("coverage_r12.dxf"));
    TIDXFObject r2018(0, DrawingPath("coverage_r2018.dxf"));
    qputenv("TMPDIR", oldTmp);
    ASSERT_NE(r12.Handle(), 0);
    ASSERT_NE(r2018.Handle(), 0);
    EXPECT_NE(r12.Handle(), r2018.Handle());
    // Only the R2018 file holds the multi-line text, so finding it in r12 would mean the two
    // drawings had mixed their contents.
    EXPECT_EQ(FindText(*r12.Drawing(), QStringLiteral("첫째 줄\n둘째 줄")), nullptr);
    EXPECT_NE(FindText(*r2018.Drawing(), QStringLiteral("첫째 줄\n둘째 줄")), nullptr);
}

struct TBadCase {
    const char *What;
    QByteArray Bytes;
};

TEST(CadDrawing, BadFilesOpenNothing)
{
    QFile source(DrawingPath("coverage_r2000.dxf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray good = source.readAll();
    // The count cases declare far more items than the file holds, the knot count is negative, and
    // "cut in half" truncates a valid drawing.
    const TBadCase cases[] = {
        {"empty", ""},
        {"not a drawing", "hello\nworld\n"},
        {"binary DXF", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22)},
        {"vertex count larger than the file",
         "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2000000000\n70\n0\n10\n1\n20\n2\n"
         "0\nENDSEC\n0\nEOF\n"},
        {"pattern line count larger than the file",
         "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n2\nANSI31\n70\n0\n78\n999999\n53\n45\n"
         "0\nENDSEC\n0\nEOF\n"},
        {"dash count larger than the file",
         "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n2\nDASH\n70\n0\n78\n1\n53\n0\n79\n"
         "50000000\n49\n1\n0\nENDSEC\n0\nEOF\n"},
        {"negative knot count",
         "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n72\n-5\n0\nENDSEC\n0\nEOF\n"},
        {"cut in half", good.left(good.size() / 2)},
    };
    QTemporaryDir dir;
    for (const TBadCase &c : cases) {
        // Every case reuses one path, truncated before each write.
        const QString path = dir.filePath("bad.dxf");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Bytes);
        f.close();
        TIDXFObject drawing(0, path);
        // A file that fails to open must leave the object empty: an error text, no layers, zero
        // extent and Draw returning 0.
        if (drawing.Handle() == 0) {
            EXPECT_FALSE(drawing.LastError().isEmpty()) << c.What;
            EXPECT_EQ(drawing.Layers().Count(), 0) << c.What;
            EXPECT_EQ(drawing.Extents()[3], 0) << c.What;
            QImage image(10, 10, QImage::Format_RGB32);
            QPainter painter(&image);
            EXPECT_EQ(drawing.Draw(painter, {0, 0, 10, 10}), 0) << c.What;
        }
        // The empty, binary and count cases must fail. "not a drawing" and the truncated file may
        // open or fail, but must come out empty when they fail.
        if (QByteArray(c.What).contains("count") || QByteArray(c.What) == "binary DXF" ||
            QByteArray(c.What) == "empty") {
            EXPECT_EQ(drawing.Handle(), 0) << c.What;
        }
    }
    // A path that does not exist opens nothing and lists no layers.
    TIDXFObject missing(0, dir.filePath("missing.dxf"));
    EXPECT_EQ(missing.Handle(), 0);
    EXPECT_EQ(missing.Layers().Count(), 0);
}

TEST(CadDrawing, Geometry)
{
    // A half circle by bulge: from (0,0) to (2,0) counter-clockwise passes (1,-1).
    const QPolygonF arc =
        ReadDxfBytes("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n"
                     "10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n0\nENDSEC\n0\nEOF\n")
            .ModelSpace.at(0)
            .Lines.at(0);
    // lowest starts at 0, so it moves only when the arc dips below the chord.
    double lowest = 0;
    for (const QPointF &p : arc) lowest = std::min(lowest, p.y());
    // Bulge 1 on the 2-unit chord is a half circle of radius 1, so its lowest point is y = -1.
    EXPECT_NEAR(lowest, -1, 1e-3);
    EXPECT_EQ(arc.front(), QPointF(0, 0));
    EXPECT_EQ(arc.back(), QPointF(2, 0));
}

// A drawing ezdxf writes: hatches bounded by a polyline path and by edges,
// texts and multi-line texts turned by 15 degrees (group 50, degrees).
TEST(CadDrawing, DrawingWrittenByEzdxfReadsAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ezdxf.dxf"));
    // Writes three hatches (a rectangle path, a triangle with a triangular island, and a triangle
    // built from edges), two mtexts and one text, two of them turned by 15 degrees.
    const char *script = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
h = msp.add_hatch(color=1)
h.paths.add_polyline_path([(0, 0), (10, 0), (10, 5), (0, 5)], is_closed=True)
h = msp.add_hatch(color=2)
h.paths.add_polyline_path([(20, 0), (30, 0), (30, 5)], is_closed=True)
h.paths.add_polyline_path([(22, 1), (24, 1), (24, 2)], is_closed=True)
h = msp.add_hatch(color=3)
e = h.paths.add_edge_path()
e.add_line((40, 0), (50, 0))
e.add_line((50, 0), (50, 5))
e.add_line((50, 5), (40, 0))
msp.add_mtext('turned', dxfattribs={'insert': (0, 20), 'char_height': 2, 'rotation': 15})
msp.add_mtext('level', dxfattribs={'insert': (0, 30), 'char_height': 2})
msp.add_text('single', dxfattribs={'insert': (0, 40), 'height': 2, 'rotation': 15})
doc.saveas(sys.argv[1])
)";
    bool ok = false;
    QString err;
    RunPython(QString::fromLatin1(script), {path}, ok, &err);
    // Stops with Python's error text when ezdxf cannot run.
    ASSERT_TRUE(ok) << "python3-ezdxf is needed: " << err.toStdString();
    const TVyCadDrawing d = ReadDxfFile(path);

    std::vector<const TVyCadEntity *> hatches;
    for (const TVyCadEntity &e : d.ModelSpace)
        if (e.Kind == TVyCadEntity::ekHatch) hatches.push_back(&e);
    ASSERT_EQ(hatches.size(), 3u);
    const struct {
        size_t Loops;
        QRectF Box;  // of the first loop
    } expected[] = {{1, QRectF(0, 0, 10, 5)}, {2, QRectF(20, 0, 10, 5)}, {1, QRectF(40, 0, 10, 5)}};
    for (size_t i = 0; i < hatches.size(); ++i) {
        ASSERT_EQ(hatches[i]->Lines.size(), expected[i].Loops) << "hatch " << i;
        // Every loop must keep at least three points, edge-built ones included.
        for (const QPolygonF &loop : hatches[i]->Lines) EXPECT_GE(loop.size(), 3) << "hatch " << i;
        EXPECT_EQ(hatches[i]->Lines[0].boundingRect(), expected[i].Box) << "hatch " << i;
    }
    const struct {
        const char *Text;
        double Degrees;
    } texts[] = {{"turned", 15}, {"level", 0}, {"single", 15}};
    for (const auto &t : texts) {
        const TVyCadEntity *e = FindText(d, QString::fromLatin1(t.Text));
        ASSERT_TRUE(e) << t.Text;
        // Angles are stored in radians: 15 degrees is about 0.2618.
        EXPECT_NEAR(e->Angle, t.Degrees * M_PI / 180, 1e-9) << t.Text;
    }
}

}  // namespace
