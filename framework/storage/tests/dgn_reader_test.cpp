// The DGN version 7 reader: working units, colour tables, every element
// kind against what GDAL's DGN driver reads from the same file (drawings
// GDAL wrote and drawings written here byte by byte), and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/dgn/VyDGNFile.h"
#include "framework/storage/dgn/VyDgnError.h"
#include "framework/storage/tests/support/DgnTestWriter.h"
#include "framework/storage/tests/support/PeerTools.h"

namespace {

using TPt = TDgnTestWriter::TPt;

// Path of a file under the fixtures folder given at build time.
QString Fixture(const char *name)
{
    return QStringLiteral(USTRAVI_FIXTURES_DIR "/") + QLatin1String(name);
}

// One feature as GDAL reads it.
struct TGdalFeature {
    // Type is GDAL's DGN element type, Color its colour index and Style its OGR style string;
    // Points holds only a polygon's exterior ring.
    int Type = 0;
    int Color = 0;
    QString Style;
    QString Text;
    std::vector<TVyPoint> Points;  // exterior ring or line or point
};

// Prints one line per feature as type|colour|style|text|points. Points are "x y" pairs joined by
// ";" at 17 significant digits, so the doubles read back exactly. Any "|" in a text becomes "/",
// so each line splits into five fields.
const char *GdalDump = R"(
import sys
from osgeo import ogr
ds = ogr.Open(sys.argv[1])
lyr = ds.GetLayer(0)
for f in lyr:
    g = f.GetGeometryRef()
    pts = []
    if g is not None:
        g2 = g
        if g.GetGeometryType() in (ogr.wkbPolygon, ogr.wkbPolygon25D):
            g2 = g.GetGeometryRef(0)
        for i in range(g2.GetPointCount() if g2 is not None else 0):
            pts.append('%.17g %.17g' % (g2.GetX(i), g2.GetY(i)))
    text = (f.GetField('Text') or '').replace('|', '/')
    print('%d|%d|%s|%s|%s' % (f.GetField('Type'), f.GetField('ColorIndex'), f.GetStyleString() or '', text, ';'.join(pts)))
)";

// Runs the dump script and parses its lines; a line that doesn't split into five fields is
// recorded as a failure and skipped.
std::vector<TGdalFeature> ReadWithGdal(const QString &path)
{
    bool ok = false;
    QString err;
    const QString out = RunPython(QString::fromLatin1(GdalDump), {path}, ok, &err);
    EXPECT_TRUE(ok) << err.toStdString();
    std::vector<TGdalFeature> result;
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('|');
        if (f.size() != 5) {
            ADD_FAILURE() << line.toStdString();
            continue;
        }
        TGdalFeature g;
        g.Type = f[0].toInt();
        g.Color = f[1].toInt();
        g.Style = f[2];
        g.Text = f[3];
        for (const QString &p : f[4].split(';', Qt::SkipEmptyParts)) {
            const QStringList xy = p.split(' ');
            g.Points.push_back({xy[0].toDouble(), xy[1].toDouble()});
        }
        result.push_back(g);
    }
    return result;
}

// Drops each point equal to the one before it, so (0,0),(0,0),(1,0) becomes (0,0),(1,0). This lets
// joined components compare point by point with GDAL's ring.
std::vector<TVyPoint> DedupedPoints(const std::vector<TVyPoint> &pts)
{
    std::vector<TVyPoint> r;
    for (const TVyPoint &p : pts)
        if (r.empty() || r.back().X != p.X || r.back().Y != p.Y) r.push_back(p);
    return r;
}

// Copies an entity's points into a vector.
std::vector<TVyPoint> PointsOf(const TVyEntity &e)
{
    const TVyVector &v = e.Points();
    return std::vector<TVyPoint>(v.Points(), v.Points() + v.Count());
}

// The point counts must match exactly, and each coordinate must lie within tol.
void ExpectSamePoints(const std::vector<TVyPoint> &ours, const std::vector<TVyPoint> &gdal,
                      double tol, const std::string &what)
{
    ASSERT_EQ(ours.size(), gdal.size()) << what;
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i].X, gdal[i].X, tol) << what << " point " << i;
        EXPECT_NEAR(ours[i].Y, gdal[i].Y, tol) << what << " point " << i;
    }
}

// "#rrggbb" of GDAL's style string as a Windows RGB value.
TColor StyleColor(const QString &style, const char *key)
{
    // The key starts the style's parameters or follows a comma.
    int at = -1;
    // Searching for "(c:#" or ",c:#" keeps the key c from matching inside fc:#.
    for (const char *before : {"(", ","}) {
        at = style.indexOf(QLatin1String(before) + QLatin1String(key) + QLatin1String(":#"));
        if (at >= 0) break;
    }
    // Returns -1 when the style has no such key.
    if (at < 0) return -1;
    // Skips the bracket or comma, the key and ":#", so for "PEN(c:#ff8000)" the hex is ff8000.
    const QString hex = style.mid(at + 1 + int(strlen(key)) + 2, 6);
    const int rgb = hex.toInt(nullptr, 16);
    // Moves red into the low byte, so 0xff8000 becomes 0x0080ff.
    return TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Records dialogs and routes reports from lower layers to them for each test; Path names a file in
// the test's temporary folder.
class DgnReader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    QString Path(const char *name) { return dir.filePath(QLatin1String(name)); }
};

// The fixture GDAL wrote: every simple shape equals GDAL's polygon; the
// components of each complex shape, joined, give GDAL's ring.
TEST_F(DgnReader, ProvincesWrittenByGdalReadAsGdalReadsThem)
{
    // The test is skipped, not failed, when GDAL's Python bindings are absent.
    if (!HaveGdalPython()) GTEST_SKIP() << "python3-gdal is not installed";
    const QString path = Fixture("dgn/provinces-gdal.dgn");
    const std::vector<TGdalFeature> gdal = ReadWithGdal(path);
    // GDAL reads 1914 features from the fixture.
    ASSERT_EQ(gdal.size(), 1914u);
    TVyDGNFile dgn;
    dgn.FileName = path;
    dgn.Load();
    ASSERT_TRUE(dgn.Loaded());
    EXPECT_EQ(dgn.Dimension(), 2);
    // Group our elements as the file does: a complex shape header (type 14,
    // not itself an element of ours) owns the number of components stored
    // at its offset 38.
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    std::vector<int> groupSizes;
    // Walks the raw elements. Byte 0 is the level byte, the low 7 bits of byte 1 are the type, and
    // bytes 2 and 3 hold the little-endian words to follow. An element therefore spans 2 * words +
    // 4 bytes, so 20 words give 44 bytes.
    for (qsizetype o = 0; o + 4 <= bytes.size();) {
        const uint8_t level = uint8_t(bytes[o]), type = uint8_t(bytes[o + 1]) & 0x7F;
        // Two 0xFF bytes end the element list.
        if (level == 0xFF && uint8_t(bytes[o + 1]) == 0xFF) break;
        const qsizetype size = 2 * (uint8_t(bytes[o + 2]) | uint8_t(bytes[o + 3]) << 8) + 4;
        // A type 14 header opens a group whose size is the count at its offset 38. A type 6 whose
        // byte 0 lacks the 0x80 bit is a group of one, and any other element adds no group.
        if (type == 14)
            groupSizes.push_back(uint8_t(bytes[o + 38]) | uint8_t(bytes[o + 39]) << 8);
        else if (type == 6 && !(level & 0x80))
            groupSizes.push_back(1);
        o += size;
    }
    // There is one group per GDAL feature, so group f is compared with feature f.
    ASSERT_EQ(groupSizes.size(), gdal.size());
    int next = 0, emptyInGdal = 0;
    for (size_t f = 0; f < gdal.size(); ++f) {
        const TGdalFeature &g = gdal[f];
        std::vector<TVyPoint> ours;
        TColor color = -1;
        // Reads the group's elements in file order and joins their points; the colour kept is the
        // last component's.
        for (int k = 0; k < groupSizes[f]; ++k) {
            ASSERT_LT(next, dgn.Count());
            std::unique_ptr<TVyEntity> e = dgn.ReadElement(next++);
            ASSERT_TRUE(e);
            // GDAL type 6 must read as our polygon, and any other group's elements as polylines.
            EXPECT_EQ(e->EntityID(), g.Type == 6 ? idPolygon : idPolyline) << "feature " << f;
            const std::vector<TVyPoint> p = PointsOf(*e);
            ours.insert(ours.end(), p.begin(), p.end());
            color = e->PenTool()->Color;
        }
        ours = DedupedPoints(ours);
        const std::vector<TVyPoint> theirs = DedupedPoints(g.Points);
        if (theirs.empty()) {
            // GDAL gives one complex shape (361 points in 2 components) as an
            // empty polygon; we keep its components as they are.
            ++emptyInGdal;
            EXPECT_GT(ours.size(), 3u);
            continue;
        }
        // GDAL leaves out a spike that runs on past the ring's closing point
        // and back to it (one shape of the file has one); we keep what the
        // components hold.
        if (ours.size() > theirs.size() && !theirs.empty() && ours.back().X == theirs.back().X &&
            ours.back().Y == theirs.back().Y)
            ours.resize(theirs.size());
        // After the spike is trimmed, every point must agree within 1e-6.
        ExpectSamePoints(ours, theirs, 1e-6, "feature " + std::to_string(f));
        const TColor gdalColor = StyleColor(g.Style, "c");
        // GDAL gives white as #ffffff, where ours holds 0.
        EXPECT_EQ(color, gdalColor == 0xFFFFFF ? 0 : gdalColor) << "feature " << f;
        // Stops at the first failing feature so one fault doesn't flood the output.
        if (HasFailure()) return;
    }
    // Every element was used by exactly one group.
    EXPECT_EQ(next, dgn.Count());
    EXPECT_LE(emptyInGdal, 1);
}

// Lines, line strings, filled shapes, ellipses, arcs and texts, in 2-D and
// 3-D, against GDAL's reading of the same bytes.
class DgnKinds : public DgnReader, public ::testing::WithParamInterface<int> {};

TEST_P(DgnKinds, EveryKindReadsAsGdalReadsIt)
{
    if (!HaveGdalPython()) GTEST_SKIP() << "python3-gdal is not installed";
    const int dims = GetParam();
    TDgnTestWriter w(dims, "m", 10, 100);  // 1000 units of resolution per metre
    w.Color = 3;
    // The writer adds seven elements in order: a line, a line string, a filled shape, an ellipse,
    // two arcs and a text.
    w.Line({1000, 2000, 5}, {3000, 2500, 5});
    w.Color = 4;
    w.Weight = 2;
    w.Vertices(4, {{0, 0}, {1000, 0}, {1000, 1000}, {5000, 2500}});
    w.Color = 12;
    // The fill linkage is attached to the elements written after this point.
    w.Linkage = TDgnTestWriter::FillLinkage(3);
    w.Vertices(6, {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}});
    // GDAL turns ellipses and arcs of 3-D designs by nothing; their turn is
    // checked on its own below.
    const double turn = dims == 2 ? 30 : 0;
    w.Color = 254;
    w.Ellipse(4000, 1500, turn, 10000, 20000);
    w.Color = 7;
    // Both arcs use the centre (-5000, 7000) units and radius 2500, which at scale 1/1000 are (-5,
    // 7) and 2.5, the figures the arc check uses.
    w.Arc(15, 120, 2500, 2500, turn / 1.5, -5000, 7000);
    w.Arc(200, -90, 2500, 2500, 0, -5000, 7000);
    w.Color = 1;
    // The text is 100 units high and turned 35 degrees only in 2-D.
    w.Text("Han River", 100, dims == 2 ? 35 : 0, {7000, 8000});
    const QString path = Path("kinds.dgn");
    w.Save(path);

    const std::vector<TGdalFeature> gdal = ReadWithGdal(path);
    TVyDGNFile dgn;
    dgn.FileName = path;
    dgn.Load();
    // Each element must line up with GDAL's feature of the same index.
    ASSERT_EQ(dgn.Count(), int(gdal.size()));
    ASSERT_EQ(dgn.Count(), 7);
    const double scale = 1.0 / 1000;
    EXPECT_DOUBLE_EQ(dgn.UnitScale(), scale);
    for (int i = 0; i < dgn.Count(); ++i) {
        std::unique_ptr<TVyEntity> e = dgn.ReadElement(i);
        ASSERT_TRUE(e);
        const TGdalFeature &g = gdal[size_t(i)];
        const std::string what = "element " + std::to_string(i);
        // Types 3, 4 and 6 compare point for point. Ellipses, arcs and texts are checked against
        // their geometry, because GDAL gives stroked or anchored points for them.
        switch (g.Type) {
        case 3:
        case 4:
        case 6: ExpectSamePoints(PointsOf(*e), g.Points, 1e-9, what); break;
        case 15: {
            // Every point GDAL strokes lies on our turned ellipse.
            auto &el = static_cast<TVyEllipse &>(*e);
            // Points 0 and 1 are opposite corners of the unturned box, which give the centre and
            // half-axes.
            const TVyRect r = {el.Points()[0].X, el.Points()[0].Y, el.Points()[1].X,
                               el.Points()[1].Y};
            const double cx = (r.X1 + r.X2) / 2, cy = (r.Y1 + r.Y2) / 2;
            const double a = std::fabs(r.X2 - r.X1) / 2, b = std::fabs(r.Y2 - r.Y1) / 2;
            EXPECT_NEAR(el.Rotangle(), turn * M_PI / 180, 1e-6);
            ASSERT_GT(g.Points.size(), 8u);
            for (const TVyPoint &p : g.Points) {
                const double dx = p.X - cx, dy = p.Y - cy;
                const double c = std::cos(el.Rotangle()), s = std::sin(el.Rotangle());
                // Turns each GDAL point into the ellipse's own frame; a point on the ellipse gives
                // u²/a² + v²/b² = 1.
                const double u = dx * c + dy * s, v = -dx * s + dy * c;
                EXPECT_NEAR(u * u / (a * a) + v * v / (b * b), 1.0, 1e-6) << what;
            }
            break;
        }
        case 16: {
            auto &arc = static_cast<TVyArc &>(*e);
            ASSERT_GT(g.Points.size(), 2u);
            // Our arc's points 0 and 2 are its ends and must match GDAL's first and last stroked
            // points.
            EXPECT_NEAR(arc.Points()[0].X, g.Points.front().X, 1e-6) << what;
            EXPECT_NEAR(arc.Points()[0].Y, g.Points.front().Y, 1e-6) << what;
            EXPECT_NEAR(arc.Points()[2].X, g.Points.back().X, 1e-6) << what;
            EXPECT_NEAR(arc.Points()[2].Y, g.Points.back().Y, 1e-6) << what;
            // Every stroked point lies 2.5 from (-5, 7).
            for (const TVyPoint &p : g.Points)
                EXPECT_NEAR(std::hypot(p.X + 5, p.Y - 7), 2.5, 1e-6) << what;
            break;
        }
        case 17: {
            ASSERT_EQ(e->EntityID(), idTrueTypeText);
            auto &t = static_cast<TVyTrueTypeText &>(*e);
            EXPECT_EQ(t.Text(), g.Text);
            ASSERT_EQ(g.Points.size(), 1u);
            // h = 100 * 0.001 * 0.006 = 0.0006. Our anchor is GDAL's point moved by h along the
            // text's up direction (-sin a, cos a).
            const double h = 100 * scale * 0.006, a = (dims == 2 ? 35 : 0) * M_PI / 180;
            EXPECT_NEAR(t.Points()[0].X, g.Points[0].X - h * std::sin(a), 1e-9);
            EXPECT_NEAR(t.Points()[0].Y, g.Points[0].Y + h * std::cos(a), 1e-9);
            EXPECT_NEAR(t.FontTool()->Height, h, 1e-12);
            EXPECT_NEAR(t.FontTool()->Angle, a, 1e-6);
            break;
        }
        default: ADD_FAILURE() << what << " GDAL type " << g.Type;
        }
        // Colours as GDAL reads them (white drawn black); the fill from
        // the shape fill linkage.
        TColor ours = e->EntityID() == idTrueTypeText ? e->FontTool()->Color : e->PenTool()->Color;
        TColor theirs = StyleColor(g.Style, g.Type == 17 ? "c" : "c");
        // White reads as black here too.
        if (theirs == 0xFFFFFF) theirs = 0;
        EXPECT_EQ(ours, theirs) << what << " " << g.Style.toStdString();
        if (g.Type == 6) {
            ASSERT_TRUE(e->BrushTool());
            // A filled shape gets pattern 1 and the colour GDAL gives as fc.
            EXPECT_EQ(e->BrushTool()->Pattern, 1);
            EXPECT_EQ(e->BrushTool()->ForeColor, StyleColor(g.Style, "fc"));
        }
    }
}

// Runs every DgnKinds test for both 2-D and 3-D designs.
INSTANTIATE_TEST_SUITE_P(Dimensions, DgnKinds, ::testing::Values(2, 3));

// Drawings ogr2ogr writes from lines, polygons and labelled points, in 2-D
// and 3-D.
TEST_F(DgnReader, DrawingsWrittenByOgr2ogrReadAsGdalReadsThem)
{
    if (!HaveGdalPython()) GTEST_SKIP() << "python3-gdal is not installed";
    // Three features with Z values: a line string, a closed polygon and a short two-point line.
    const char *geojson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[200100.5,550200.25,3],[200300,550100,4],[200500.75,550400,5]]}},
{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[200000,550000,1],[201000,550000,1],[201000,551000,1],[200000,550000,1]]]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[200000,550000,0],[200000.5,550000.5,0]]}}
]})";
    QFile src(Path("in.geojson"));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write(geojson);
    src.close();
    // dco[3] is 'N' only for 3D=NO, which picks the 2-D output name and the expected dimension.
    for (const char *dco : {"3D=NO", "3D=YES"}) {
        const QString out = Path(dco[3] == 'N' ? "ogr2d.dgn" : "ogr3d.dgn");
        bool ok = false;
        QString err;
        RunTool(QStringLiteral("ogr2ogr"),
                {QStringLiteral("-f"), QStringLiteral("DGN"), QStringLiteral("-dsco"),
                 QString::fromLatin1(dco), out, src.fileName()},
                ok, &err);
        ASSERT_TRUE(ok) << err.toStdString();
        const std::vector<TGdalFeature> gdal = ReadWithGdal(out);
        TVyDGNFile dgn;
        dgn.FileName = out;
        dgn.Load();
        EXPECT_EQ(dgn.Dimension(), dco[3] == 'N' ? 2 : 3);
        ASSERT_EQ(dgn.Count(), int(gdal.size())) << dco;
        // Only points are compared for the ogr2ogr files.
        for (int i = 0; i < dgn.Count(); ++i)
            ExpectSamePoints(PointsOf(*dgn.ReadElement(i)), gdal[size_t(i)].Points, 1e-6,
                             std::string(dco) + " element " + std::to_string(i));
    }
}

TEST_F(DgnReader, WorkingUnitsGiveTheUnitScale)
{
    // FT and ft both expect 0.3048 / (10 * 1000), m expects 1 / (100 * 10) and "'" expects 0.0254
    // / (1 * 1). "km" is expected at 1 / (2 * 5) = 0.1.
    struct Case {
        const char *Unit;
        int32_t Sub, Uor;
        double Scale;
    } cases[] = {{"FT", 10, 1000, 0.3048 / 10000},
                 {"ft", 10, 1000, 0.3048 / 10000},
                 {"m", 100, 10, 1.0 / 1000},
                 {"'", 1, 1, 0.0254},
                 {"km", 2, 5, 0.1}};
    for (const Case &c : cases) {
        TDgnTestWriter w(2, c.Unit, c.Sub, c.Uor);
        w.Line({0, 0}, {1000, 0});
        w.Save(Path("u.dgn"));
        TVyDGNFile dgn;
        dgn.FileName = Path("u.dgn");
        dgn.Load();
        EXPECT_DOUBLE_EQ(dgn.UnitScale(), c.Scale) << c.Unit;
        // The line's end at 1000 units reads as 1000 times the scale.
        EXPECT_DOUBLE_EQ(dgn.ReadElement(0)->Points()[1].X, 1000 * c.Scale) << c.Unit;
    }
}

TEST_F(DgnReader, ZeroWorkingUnitsAreRefused)
{
    // A sub-unit count of 0 or a resolution of 0 must each make Load throw.
    for (auto [sub, uor] : {std::pair{0, 1000}, std::pair{10, 0}}) {
        TDgnTestWriter w(2, "m", sub, uor);
        w.Line({0, 0}, {1000, 0});
        w.Save(Path("zero.dgn"));
        TVyDGNFile dgn;
        dgn.FileName = Path("zero.dgn");
        try {
            dgn.Load();
            ADD_FAILURE() << "loaded";
        } catch (const EVyDGNError &e) {
            EXPECT_NE(std::string(e.what()).find("has no working units"), std::string::npos);
        }
        // A refused load leaves nothing loaded and no elements.
        EXPECT_FALSE(dgn.Loaded());
        EXPECT_EQ(dgn.Count(), 0);
    }
}

TEST_F(DgnReader, VersionEightDrawingIsRefused)
{
    // Eight fixed bytes followed by 504 zeros make a 512-byte file, which the reader must refuse
    // with a message naming version 8.
    QByteArray v8("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    v8 += QByteArray(504, '\0');
    QFile f(Path("v8.dgn"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(v8);
    f.close();
    TVyDGNFile dgn;
    dgn.FileName = f.fileName();
    try {
        dgn.Load();
        ADD_FAILURE() << "loaded";
    } catch (const EVyDGNError &e) {
        EXPECT_NE(std::string(e.what()).find("DGN version 8"), std::string::npos) << e.what();
    }
}

TEST_F(DgnReader, MissingFileShowsTheMessageAndLoadsNothing)
{
    TVyDGNFile dgn;
    dgn.FileName = Path("none.dgn");
    // A missing file is reported by one dialog and raises no exception.
    dgn.Load();
    EXPECT_FALSE(dgn.Loaded());
    EXPECT_EQ(dgn.Count(), 0);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.Shown[0].Text.startsWith(QStringLiteral("File ") + dgn.FileName +
                                                 QStringLiteral(" was not found !\r\n")));
}

TEST_F(DgnReader, ColourTableElementAndIndex255StayInTheTable)
{
    std::vector<uint8_t> table(768);
    // table[i] = (7i + 1) mod 256 makes the triplets differ, so each colour can be traced to its
    // index.
    for (size_t i = 0; i < 768; ++i) table[i] = uint8_t(i * 7 + 1);
    TDgnTestWriter w;
    w.ColorTable(table);
    // Lines in colours 0, 3, 254 and 255; line c ends at Y = c.
    for (int c : {0, 3, 254, 255}) {
        w.Color = uint8_t(c);
        w.Line({0, 0}, {1000, c});
    }
    w.Save(Path("ct.dgn"));
    // Builds triplet t as R | G << 8 | B << 16.
    auto rgb = [&](size_t t) {
        return TColor(table[3 * t] | table[3 * t + 1] << 8 | table[3 * t + 2] << 16);
    };
    for (bool skip : {false, true}) {
        TVyDGNFile dgn;
        dgn.FileName = Path("ct.dgn");
        dgn.SkipColorTable = skip;
        dgn.Load();
        ASSERT_EQ(dgn.Count(), 4);
        const auto &t = skip ? DefaultDGNColorTable() : dgn.ColorTable();
        if (!skip) {
            // Colour index 3 reads triplet 4 and index 254 reads triplet 255, so each index takes
            // the triplet one past it.
            EXPECT_EQ(dgn.ReadElement(1)->PenTool()->Color, rgb(4));
            EXPECT_EQ(dgn.ReadElement(2)->PenTool()->Color, rgb(255));
            // Index 255 is the table's first (background) triplet.
            EXPECT_EQ(dgn.ReadElement(3)->PenTool()->Color, rgb(0));
        } else {
            // With SkipColorTable set, the default table is used instead of the file's.
            EXPECT_EQ(dgn.ReadElement(0)->PenTool()->Color, 0);  // white draws black
            // Index 3 reads the default table's triplet 4, at bytes 12 to 14.
            EXPECT_EQ(dgn.ReadElement(1)->PenTool()->Color,
                      TColor(t[12] | t[13] << 8 | t[14] << 16));
            // Index 254 reads 0xC0C0C0 and index 255 reads 0.
            EXPECT_EQ(dgn.ReadElement(2)->PenTool()->Color, 0xC0C0C0);
            EXPECT_EQ(dgn.ReadElement(3)->PenTool()->Color, 0);
        }
    }
}

TEST_F(DgnReader, ShortUserLinkagesArePassedOver)
{
    TDgnTestWriter w;
    // A 2-byte user linkage (first byte 0) before the fill linkage.
    QByteArray shortLink("\x00\x10", 2);
    // The 2-byte linkage must be stepped over, or the fill linkage after it is lost. The first
    // shape gets pattern 1 and colour index 3, which is triplet 4.
    w.Linkage = shortLink + TDgnTestWriter::FillLinkage(3);
    w.Vertices(6, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    // A 4-byte one alone.
    w.Linkage = QByteArray("\x01\x10\x41\x00", 4);
    // With only that 4-byte linkage, the second shape has no fill (pattern 0).
    w.Vertices(6, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    w.Save(Path("link.dgn"));
    TVyDGNFile dgn;
    dgn.FileName = Path("link.dgn");
    ASSERT_NO_THROW(dgn.Load());
    ASSERT_EQ(dgn.Count(), 2);
    const auto &t = dgn.ColorTable();
    EXPECT_EQ(dgn.ReadElement(0)->BrushTool()->Pattern, 1);
    EXPECT_EQ(dgn.ReadElement(0)->BrushTool()->ForeColor, TColor(t[12] | t[13] << 8 | t[14] << 16));
    EXPECT_EQ(dgn.ReadElement(1)->BrushTool()->Pattern, 0);
}

TEST_F(DgnReader, ElementRules)
{
    TDgnTestWriter w;
    w.Line({5, 5}, {5, 5});                                            // a point
    w.Vertices(11, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});  // curve keeps 2
    w.Arc(0, 0, 1000, 1000, 0, 0, 0);                                  // full circle
    w.Arc(0, 90, 1000, 2000, 0, 0, 0);                                 // elliptical: none
    w.Text("", 100, 0, {0, 0});                                        // empty: none
    w.Text("a", 100, -90, {0, 0});
    w.Text("b", 100, 270, {0, 0});
    w.Deleted = true;
    w.Line({0, 0}, {9, 9});
    w.Deleted = false;
    w.Level = 7;
    w.Line({0, 0}, {8, 8});
    w.Save(Path("rules.dgn"));
    TVyDGNFile dgn;
    dgn.FileName = Path("rules.dgn");
    // Clearing level 7 in the mask drops the last line. With the deleted line, the elliptical arc
    // and the empty text also gone, 5 of the 9 elements remain.
    dgn.LevelMask[7] = 0;
    dgn.Load();
    ASSERT_EQ(dgn.Count(), 5);
    auto point = dgn.ReadElement(0);
    EXPECT_EQ(point->EntityID(), idPoint);
    auto curve = dgn.ReadElement(1);
    ASSERT_EQ(curve->Points().Count(), 2);
    // The kept pair starts at the third vertex, (2, 2).
    EXPECT_EQ(curve->Points()[0].X, 2 * dgn.UnitScale());
    auto circleEntity = dgn.ReadElement(2);
    auto &circle = static_cast<TVyArc &>(*circleEntity);
    EXPECT_NEAR(circle.Points()[0].X, circle.Points()[2].X, 1e-12);
    // A radius of 1000 units at the writer's default scale of 0.001 is 1, so the circle passes
    // (-1, 0) halfway round.
    EXPECT_NEAR(circle.Points()[1].X, -1.0, 1e-12);  // halfway round
    auto a = dgn.ReadElement(3), b = dgn.ReadElement(4);
    // At a = -90 degrees the anchor moves by (-h sin a, h cos a) = (0.0006, 0), the same point as
    // at 270.
    EXPECT_NEAR(a->Points()[0].X, b->Points()[0].X, 1e-12);
    EXPECT_NEAR(a->Points()[0].Y, b->Points()[0].Y, 1e-12);
    EXPECT_NEAR(a->Points()[0].X, 100 * 0.001 * 0.006, 1e-12);
}

TEST_F(DgnReader, TurnsOfThreeDimensionalEllipsesComeFromTheirQuaternion)
{
    TDgnTestWriter w(3);
    w.Ellipse(4000, 1500, 30, 10000, 20000);
    // Zero axes still carry the -120 degree turn.
    w.Ellipse(4000, 1500, -120, 0, 0);
    // The arc is turned 45 degrees, starts at angle 0 and has a radius of 1000 units, which is 1.
    w.Arc(0, 90, 1000, 1000, 45, 0, 0);
    w.Save(Path("turn3d.dgn"));
    TVyDGNFile dgn;
    dgn.FileName = Path("turn3d.dgn");
    dgn.Load();
    ASSERT_EQ(dgn.Count(), 3);
    auto a = dgn.ReadElement(0), b = dgn.ReadElement(1), arc = dgn.ReadElement(2);
    EXPECT_NEAR(static_cast<TVyEllipse &>(*a).Rotangle(), 30 * M_PI / 180, 1e-6);
    EXPECT_NEAR(static_cast<TVyEllipse &>(*b).Rotangle(), -120 * M_PI / 180, 1e-6);
    // The arc starts at 0 + 45 degrees on the unit circle.
    EXPECT_NEAR(arc->Points()[0].X, std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(arc->Points()[0].Y, std::sin(M_PI / 4), 1e-6);
}

// Turned texts as GDAL's DGN writer stores them: a 3-D design keeps the
// turn as a quaternion, which reads as the same angle and anchor as the
// 2-D design's angle.
TEST_F(DgnReader, TurnedTextsGdalWroteInThreeDimensionsKeepTheirAngle)
{
    if (!HaveGdalPython()) GTEST_SKIP() << "python3-gdal is not installed";
    const char *script = R"(
import sys
from osgeo import ogr
for dims, path in (('NO', sys.argv[1]), ('YES', sys.argv[2])):
    ds = ogr.GetDriverByName('DGN').CreateDataSource(path, options=['3D=' + dims])
    lyr = ds.CreateLayer('elements')
    for i, angle in enumerate((30, -120, 75.5, 0)):
        f = ogr.Feature(lyr.GetLayerDefn())
        f.SetGeometry(ogr.CreateGeometryFromWkt('POINT (%d 200 0)' % (100 * i)))
        f.SetStyleString('LABEL(t:"T%d",a:%s,s:10g)' % (i, angle))
        lyr.CreateFeature(f)
    ds = None
)";
    bool ok = false;
    QString err;
    RunPython(QString::fromLatin1(script), {Path("flat.dgn"), Path("solid.dgn")}, ok, &err);
    ASSERT_TRUE(ok) << err.toStdString();
    const double angles[] = {30, -120, 75.5, 0};
    TVyDGNFile flat, solid;
    flat.FileName = Path("flat.dgn");
    solid.FileName = Path("solid.dgn");
    flat.Load();
    solid.Load();
    ASSERT_EQ(solid.Dimension(), 3);
    ASSERT_EQ(flat.Count(), 4);
    ASSERT_EQ(solid.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        auto a = flat.ReadElement(i), b = solid.ReadElement(i);
        ASSERT_EQ(b->EntityID(), idTrueTypeText);
        // std::remainder folds each angle into -180 to 180 degrees, so -120 stays -120; the read
        // angle is compared modulo 2 pi.
        const double expected = std::remainder(angles[i], 360.0) * M_PI / 180;
        EXPECT_NEAR(std::remainder(b->FontTool()->Angle - expected, 2 * M_PI), 0, 1e-6) << i;
        // The 2-D and 3-D designs must give the same angle and anchor.
        EXPECT_NEAR(a->FontTool()->Angle, b->FontTool()->Angle, 1e-6) << i;
        EXPECT_NEAR(a->Points()[0].X, b->Points()[0].X, 1e-9) << i;
        EXPECT_NEAR(a->Points()[0].Y, b->Points()[0].Y, 1e-9) << i;
    }
}

TEST_F(DgnReader, KeepInMemoryServesCopies)
{
    TDgnTestWriter w;
    w.Line({0, 0}, {1000, 2000});
    w.Vertices(6, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    w.Save(Path("mem.dgn"));
    TVyDGNFile dgn;
    dgn.FileName = Path("mem.dgn");
    dgn.KeepInMemory = true;
    dgn.Load();
    EXPECT_EQ(dgn.Count(), 2);
    // When kept in memory, the reader holds no file offsets.
    EXPECT_TRUE(dgn.Offsets().empty());
    auto e1 = dgn.ReadElement(0), e2 = dgn.ReadElement(0);
    // Each read returns a new entity, even for the same element.
    EXPECT_NE(e1.get(), e2.get());
    // The line's end at 2000 units reads as 2.0 at scale 0.001.
    EXPECT_EQ(e1->Points()[1].Y, 2.0);
    EXPECT_EQ(dgn.Extent().Y2, 2.0);
    dgn.Close();
    // Close drops every element.
    EXPECT_EQ(dgn.Count(), 0);
}

TEST_F(DgnReader, DamagedFilesRaiseTheirError)
{
    TDgnTestWriter w;
    w.Vertices(4, {{0, 0}, {10, 0}, {10, 10}});
    // A one-element drawing whose element starts at byte 1536, the offset the damages below
    // assume.
    QByteArray good = w.Bytes();
    struct Case {
        const char *Name;
        std::function<void(QByteArray &)> Damage;
    } cases[] = {
        {"element past the end", [](QByteArray &b) { b.truncate(1536 + 20); }},
        {"words to follow too large", [](QByteArray &b) { b[1536 + 2] = char(0xF0); }},
        {"vertex count beyond the element", [](QByteArray &b) { b[1536 + 36] = 100; }},
        {"control block cut short",
         [](QByteArray &b) {
             b[2] = 10;
             b[3] = 0;
         }},
    };
    // The cases cut the element 20 bytes in and set its words to follow to 0xF0 = 240, which
    // claims 484 bytes. They also give 3 vertices a count of 100 at offset 36, and set the first
    // block's words to follow to 10, which makes it 24 bytes.
    for (const Case &c : cases) {
        QByteArray bad = good;
        c.Damage(bad);
        QFile f(Path("bad.dgn"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        TVyDGNFile dgn;
        dgn.FileName = f.fileName();
        // Every damage raises EVyDGNError and leaves no elements loaded.
        EXPECT_THROW(dgn.Load(), EVyDGNError) << c.Name;
        EXPECT_EQ(dgn.Count(), 0) << c.Name;
    }
}

}  // namespace
