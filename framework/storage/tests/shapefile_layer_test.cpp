// The shapefile layer: the Korean boundary shapefiles GDAL wrote read as
// GDAL reads them, shapes and CP949 attributes; appended shapes get their
// table rows; appended points, lines and polygons read back equal by
// shapelib and GDAL, polygon rings wound as the format asks; damaged
// index entries and records; the layer's side files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/shapefile/VySHPLayer.h"
#include "framework/storage/shapefile/VyShapeRings.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/PeerTools.h"
#include "framework/storage/tests/support/TableTestUtil.h"

namespace {

// A host that answers IsReadOnly from ReadOnlyMap and counts the DoAfterInsertEntity calls in
// Inserted. Every DoBefore hook that returns bool allows the operation.
class TestHost : public TVyLayerHost {
public:
    bool ReadOnlyMap = false;
    int Inserted = 0;
    bool IsReadOnly() const override { return ReadOnlyMap; }
    void SetModified(bool) override {}
    std::vector<TVySelection *> ViewSelections() override { return {}; }
    void DoBeforeOpenLayer(const QString &) override {}
    void DoBeforeCloseLayer(const QString &) override {}
    void DoAfterDeleteLayer(void *, const QString &) override {}
    void DoSelectableLayerChange(void *, const QString &) override {}
    void DoVisibleLayerChange(void *, const QString &) override {}
    bool DoBeforeInsertEntity(TVyBaseLayer *, TVyEntity *) override { return true; }
    void DoAfterInsertEntity(TVyBaseLayer *, int32_t) override { ++Inserted; }
    bool DoBeforeDeleteEntity(TVyBaseLayer *, int32_t) override { return true; }
    void DoAfterDeleteEntity(TVyBaseLayer *, int32_t) override {}
    void DoEntityChanged(TVyBaseLayer *, int32_t) override {}
};

QString Fixture(const char *name)
{
    // USTRAVI_FIXTURES_DIR is a string literal joined at compile time with "/" and the file name.
    return QStringLiteral(USTRAVI_FIXTURES_DIR "/") + QLatin1String(name);
}

using TRing = std::vector<TVyPoint>;

// Every feature's rings (or line parts, or points) as GDAL reads them.
const char *GdalRings = R"(
import sys
from osgeo import ogr
ds = ogr.Open(sys.argv[1])
lyr = ds.GetLayer(0)
def rings(g, out):
    t = ogr.GT_Flatten(g.GetGeometryType())
    if g.GetGeometryCount() > 0 and t != ogr.wkbPoint:
        for i in range(g.GetGeometryCount()):
            rings(g.GetGeometryRef(i), out)
    else:
        out.append(';'.join('%.17g %.17g' % (g.GetX(i), g.GetY(i)) for i in range(g.GetPointCount())))
for f in lyr:
    g = f.GetGeometryRef()
    out = []
    if g is not None:
        rings(g, out)
    print('|'.join(out))
)";

// Runs GdalRings and parses its output. Each line is one feature; '|' separates its rings, ';'
// separates points and a space separates x from y. A null geometry prints an empty line, which
// becomes a feature with no rings. The script's "%.17g" round-trips doubles exactly, so the
// callers can compare coordinates with ==.
std::vector<std::vector<TRing>> ReadWithGdal(const QString &path)
{
    bool ok = false;
    QString err;
    const QString out = RunPython(QString::fromLatin1(GdalRings), {path}, ok, &err);
    EXPECT_TRUE(ok) << err.toStdString();
    std::vector<std::vector<TRing>> result;
    for (const QString &line : out.split('\n')) {
        if (line.isNull()) continue;
        std::vector<TRing> rings;
        for (const QString &r : line.split('|', Qt::SkipEmptyParts)) {
            TRing ring;
            for (const QString &p : r.split(';', Qt::SkipEmptyParts)) {
                const QStringList xy = p.split(' ');
                ring.push_back({xy[0].toDouble(), xy[1].toDouble()});
            }
            rings.push_back(ring);
        }
        result.push_back(rings);
    }
    // The final newline leaves an empty last element after the split, which would otherwise count
    // as an extra feature.
    if (!result.empty() && out.endsWith('\n')) result.pop_back();
    return result;
}

// Copies each part of the entity's point vector as one ring; PartRange gives the part's first
// index and its end.
std::vector<TRing> RingsOf(const TVyEntity &e)
{
    std::vector<TRing> rings;
    const TVyVector &v = e.Points();
    for (int32_t k = 0; k < v.PartCount(); ++k) {
        int32_t f, l;
        v.PartRange(k, f, l);
        rings.emplace_back(v.Points() + f, v.Points() + l);
    }
    return rings;
}

// Orders rings by length and then by their coordinates. It is used only to sort them for an
// order-free comparison.
bool RingLess(const TRing &a, const TRing &b)
{
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].X != b[i].X) return a[i].X < b[i].X;
        if (a[i].Y != b[i].Y) return a[i].Y < b[i].Y;
    }
    return false;
}

// Compares the rings as multisets: {A, B} equals {B, A}, but within each ring the start point, the
// direction and every coordinate must match exactly.
bool SameRings(std::vector<TRing> a, std::vector<TRing> b)
{
    std::sort(a.begin(), a.end(), RingLess);
    std::sort(b.begin(), b.end(), RingLess);
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].size() != b[k].size()) return false;
        for (size_t i = 0; i < a[k].size(); ++i)
            if (a[k][i].X != b[k][i].X || a[k][i].Y != b[k][i].Y) return false;
    }
    return true;
}

class ShapefileLayer : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TestHost host;
    TVyRecordingDialogs dialogs;
    // Dialogs are recorded instead of shown, so a test can check dialogs.Shown.
    TVyDialogsScope scope{dialogs};
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    // Reports from the lower layers are routed into the dialogs above.
    TVyReporterScope scopeReports{scopeBoxes};

    // Copies the fixture's five side files into the temporary folder and returns the base name
    // without an extension.
    QString CopyFixture(const char *base)
    {
        for (const char *ext : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
            QFile::copy(Fixture("korea/") + QLatin1String(base) + QLatin1String(ext),
                        dir.filePath(QLatin1String(base) + QLatin1String(ext)));
        return dir.filePath(QLatin1String(base));
    }
    // An empty shapefile made by shapelib (no attribute table).
    QString NewShapefile(const char *name, const char *type)
    {
        bool ok = false;
        QString err;
        const QString base = dir.filePath(QLatin1String(name));
        // shpcreate makes an empty .shp/.shx pair of the given shape type.
        RunTool(QStringLiteral("shpcreate"), {base, QLatin1String(type)}, ok, &err);
        EXPECT_TRUE(ok) << "shpcreate: " << err.toStdString();
        return base;
    }
};

TEST_F(ShapefileLayer, KoreanBoundariesReadAsGdalReadsThem)
{
    if (!HaveGdalPython()) GTEST_SKIP() << "python3-gdal is not installed";
    for (const char *name : {"municipalities-5186", "submunicipalities-5186"}) {
        const QString base = CopyFixture(name);
        const auto gdal = ReadWithGdal(base + QStringLiteral(".shp"));
        TSHPLayer layer(nullptr, base);
        layer.Open();
        ASSERT_TRUE(layer.GetActive());
        EXPECT_EQ(layer.ShapeType(), stPolygon);
        // The record count must match GDAL's feature count, so each record number r lines up with
        // GDAL's feature r-1.
        ASSERT_EQ(layer.GetRecordCount(), int(gdal.size())) << name;
        int compared = 0, nulls = 0;
        for (layer.First(); !layer.Eof(); layer.Next()) {
            const int32_t r = layer.GetRecno();
            std::unique_ptr<TVyEntity> e = layer.RecLoadEntity();
            // Record numbers start at 1 while GDAL's list starts at 0; an empty entry is a feature
            // GDAL read with no geometry.
            if (gdal[size_t(r - 1)].empty()) {
                // A null shape (one in the sub-municipalities): deleted, no entity.
                EXPECT_FALSE(e) << name << " record " << r;
                EXPECT_TRUE(layer.RecIsDeleted());
                ++nulls;
                continue;
            }
            ASSERT_TRUE(e) << name << " record " << r;
            EXPECT_EQ(e->EntityID(), idPolygon);
            ASSERT_TRUE(SameRings(RingsOf(*e), gdal[size_t(r - 1)])) << name << " record " << r;
            ++compared;
        }
        EXPECT_EQ(compared + nulls, int(gdal.size()));
        // At most one null shape is expected across either fixture.
        EXPECT_LE(nulls, 1);
        // The R-tree was built on first use and finds a record by its box.
        EXPECT_TRUE(QFile::exists(base + QStringLiteral(".RX2")));
        // The filter uses record 7's own extent, so the filtered walk must include record 7.
        auto e = layer.LoadEntityWithRecno(7);
        layer.SetGraphicFilter(0, e->Extent());
        bool found = false;
        for (layer.First(); !layer.Eof(); layer.Next()) found |= layer.GetRecno() == 7;
        EXPECT_TRUE(found);
    }
}

// The shapefile format asks for outer rings clockwise and holes counter-clockwise. Each appended
// polygon must come out that way whatever winding it was given.
TEST_F(ShapefileLayer, AppendedPolygonsAreWoundAsTheFormatAsks)
{
    if (!HaveGdalPython()) GTEST_SKIP() << "python3-gdal is not installed";
    const QString base = NewShapefile("parcels", "polygon");
    TSHPLayer layer(nullptr, base);
    layer.Open();
    ASSERT_TRUE(layer.GetActive());
    // An outer ring counter-clockwise and a hole clockwise: both wrong.
    TVyPolygon holed(10, true);
    for (TVyPoint p : {TVyPoint{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})
        holed.Points().AddPoint(p);
    holed.Points().StartNewPart();
    for (TVyPoint p : {TVyPoint{20, 20}, {20, 80}, {80, 80}, {80, 20}, {20, 20}})
        holed.Points().AddPoint(p);
    EXPECT_EQ(layer.AddEntity(&holed), 1);
    // Two islands, one of them clockwise already.
    TVyPolygon islands(10, true);
    // Each island is a triangle of area 50, so the pair gives the total of 100 checked below.
    for (TVyPoint p : {TVyPoint{200, 0}, {210, 0}, {210, 10}, {200, 0}})
        islands.Points().AddPoint(p);
    islands.Points().StartNewPart();
    for (TVyPoint p : {TVyPoint{300, 0}, {300, 10}, {310, 10}, {300, 0}})
        islands.Points().AddPoint(p);
    EXPECT_EQ(layer.AddEntity(&islands), 2);
    // An ellipse writes its drawn outline as one ring.
    TVyEllipse ellipse(TVyPoint{400, 0}, TVyPoint{440, 20});
    EXPECT_EQ(layer.AddEntity(&ellipse), 3);
    // A 20 by 30 rectangle, whose area is the 600 checked below.
    TVyRectangle rect(TVyPoint{500, 0}, TVyPoint{520, 30});
    EXPECT_EQ(layer.AddEntity(&rect), 4);
    TVyPolyLine line(2, true);
    line.Points().AddPoint({0, 0});
    line.Points().AddPoint({1, 1});
    // A polyline is not written to a polygon layer; AddEntity returns 0 and no record is added.
    EXPECT_EQ(layer.AddEntity(&line), 0);  // not a polygon kind
    // The layer was built without a layer list, so the host is never reached.
    EXPECT_EQ(host.Inserted, 0);           // no map: no events
    // Closed so the external tools read complete files.
    layer.DoClose();

    bool ok = false;
    QString err;
    // With -validate, shpdump also counts the objects whose ring order is invalid.
    const QString dump =
        RunTool(QStringLiteral("shpdump"),
                {QStringLiteral("-validate"), base + QStringLiteral(".shp")}, ok, &err);
    ASSERT_TRUE(ok) << err.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("# of Shapes: 4")));
    EXPECT_TRUE(dump.contains(QStringLiteral("0 object has invalid ring orderings.")))
        << dump.toStdString();

    const char *check = R"(
import sys
from osgeo import ogr
ds = ogr.Open(sys.argv[1])
for f in ds.GetLayer(0):
    g = f.GetGeometryRef()
    print(g.GetGeometryName(), g.IsValid(), round(g.GetArea(), 6), g.GetGeometryCount())
)";
    const QString out =
        RunPython(QString::fromLatin1(check), {base + QStringLiteral(".shp")}, ok, &err);
    ASSERT_TRUE(ok) << err.toStdString();
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("POLYGON True 6400.0 2"));  // 100^2 - 60^2
    // The two islands become a multipolygon with area 50 + 50.
    EXPECT_EQ(lines[1], QStringLiteral("MULTIPOLYGON True 100.0 2"));
    // The ellipse's drawn outline has no exact area, so only the type and validity are checked.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("POLYGON True"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("POLYGON True 600.0 1"));

    // And we read back what we wrote.
    layer.Open();
    ASSERT_EQ(layer.GetRecordCount(), 4);
    auto back = layer.LoadEntityWithRecno(1);
    ASSERT_EQ(back->Points().PartCount(), 2);
    // Record 1 holds the outer ring at points 0..4 and the hole at 5..9.
    EXPECT_LT(RingSignedArea(back->Points().Points(), 5), 0);      // clockwise
    EXPECT_GT(RingSignedArea(back->Points().Points() + 5, 5), 0);  // counter-clockwise
}

TEST_F(ShapefileLayer, AppendedPointsAndLinesReadBackEqualInShapelibAndGdal)
{
    if (!HaveGdalPython()) GTEST_SKIP() << "python3-gdal is not installed";
    const QString points = NewShapefile("wells", "point");
    {
        TSHPLayer layer(nullptr, points);
        TVyPlace a(TVyPoint{200000.25, 550000.5}), b(TVyPoint{-1.5, 1e-30});
        EXPECT_EQ(layer.AddEntity(&a), 1);
        EXPECT_EQ(layer.AddEntity(&b), 2);
        TVyPointEntity notAPlace(TVyPoint{1, 1}, 0);
        // A plain point entity is not a place, so it is refused with 0.
        EXPECT_EQ(layer.AddEntity(&notAPlace), 0);
        // Each point record is 28 bytes (an 8-byte record header, a 4-byte shape type and two
        // 8-byte coordinates), and each .shx entry is 8 bytes, after a 100-byte header in each
        // file.
        EXPECT_EQ(QFileInfo(points + QStringLiteral(".shp")).size(), 100 + 2 * 28);
        EXPECT_EQ(QFileInfo(points + QStringLiteral(".shx")).size(), 100 + 2 * 8);
        // Found by a window search at once.
        layer.SetGraphicFilter(0, {200000, 550000, 200001, 550001});
        layer.First();
        ASSERT_FALSE(layer.Eof());
        EXPECT_EQ(layer.GetRecno(), 1);
        auto back = layer.LoadEntityWithRecno(2);
        // The 1e-30 written as Y reads back as exactly 0.0.
        EXPECT_EQ(back->Points()[0].Y, 0.0);  // cleaned up
    }
    const auto gdalPoints = ReadWithGdal(points + QStringLiteral(".shp"));
    ASSERT_EQ(gdalPoints.size(), 2u);
    EXPECT_EQ(gdalPoints[0][0][0].X, 200000.25);
    EXPECT_EQ(gdalPoints[0][0][0].Y, 550000.5);

    // "arc" is shpcreate's name for the polyline type.
    const QString lines = NewShapefile("ditches", "arc");
    TSHPLayer layer(nullptr, lines);
    TVyPolyLine two(6, true);
    for (TVyPoint p : {TVyPoint{0, 0}, {10, 5}, {20, 0}}) two.Points().AddPoint(p);
    two.Points().StartNewPart();
    for (TVyPoint p : {TVyPoint{30, 30}, {40, 40}}) two.Points().AddPoint(p);
    EXPECT_EQ(layer.AddEntity(&two), 1);
    TVyRectangle rect(TVyPoint{0, 0}, TVyPoint{1, 1});
    // A rectangle is refused on a line layer.
    EXPECT_EQ(layer.AddEntity(&rect), 0);
    layer.DoClose();
    const auto gdalLines = ReadWithGdal(lines + QStringLiteral(".shp"));
    ASSERT_EQ(gdalLines.size(), 1u);
    EXPECT_TRUE(SameRings(gdalLines[0], RingsOf(two)));
    bool ok = false;
    const QString dump = RunTool(QStringLiteral("shpdump"), {lines + QStringLiteral(".shp")}, ok);
    ASSERT_TRUE(ok);
    // Three plus two vertices in two parts.
    EXPECT_TRUE(dump.contains(QStringLiteral("nVertices=5, nParts=2"))) << dump.toStdString();
}

TEST_F(ShapefileLayer, IndexDecidesTheCountAndNullShapesAreDeleted)
{
    const QString base = NewShapefile("p", "point");
    {
        TSHPLayer layer(nullptr, base);
        TVyPlace a(TVyPoint{1, 2});
        layer.AddEntity(&a);
        layer.AddEntity(&a);
    }
    // Record 2 becomes a null shape.
    QFile shp(base + QStringLiteral(".shp"));
    ASSERT_TRUE(shp.open(QIODevice::ReadWrite));
    // Record 2 starts at 100 + 28; the 8 bytes after that are its record header, so the write
    // lands on its shape type, and type 0 is the null shape.
    shp.seek(100 + 28 + 8);
    shp.write(QByteArray(4, '\0'));
    shp.close();
    // Removing the .RX2 makes the layer build its index again from the changed file.
    QFile::remove(base + QStringLiteral(".RX2"));
    TSHPLayer layer(nullptr, base);
    layer.Open();
    // Both records still count, including the null one, because the count comes from the .shx
    // entries.
    EXPECT_EQ(layer.GetRecordCount(), 2);
    EXPECT_EQ(layer.RecEntityID(), idPlace);
    layer.SetRecno(2);
    EXPECT_TRUE(layer.RecIsDeleted());
    EXPECT_FALSE(layer.RecLoadEntity());
    layer.SetRecno(1);
    EXPECT_FALSE(layer.RecIsDeleted());
    TVyRect all;
    // Only the live point (1,2) contributes to the extent.
    layer.RecalculateExtensionFromEntities(all);
    EXPECT_EQ(all.X1, 1.0);
    EXPECT_EQ(all.Y2, 2.0);
    // Record 3 is past the two records.
    EXPECT_THROW(layer.SetRecno(3), EVyError);
}

// Each case patches one field of a fresh copy and rewrites both files. The error may come from
// Open or from loading record 1, but either way it must be a layer error saying the file is
// corrupted.
TEST_F(ShapefileLayer, DamagedFilesRaiseTheirError)
{
    const QString base = NewShapefile("l", "arc");
    {
        TSHPLayer layer(nullptr, base);
        TVyPolyLine line(3, true);
        for (TVyPoint p : {TVyPoint{0, 0}, {1, 1}, {2, 0}}) line.Points().AddPoint(p);
        layer.AddEntity(&line);
    }
    // Without the .RX2 the layer cannot rely on an index built from the undamaged files.
    QFile::remove(base + QStringLiteral(".RX2"));
    const QByteArray shp = [&] {
        QFile f(base + QStringLiteral(".shp"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QByteArray shx = [&] {
        QFile f(base + QStringLiteral(".shx"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case {
        const char *Name;
        bool Index;
        int At;
        QByteArray Bytes;
    } cases[] = {
        {"offset beyond the file", true, 100, QByteArray("\x00\x10\x00\x00", 4)},
        {"length beyond the file", true, 104, QByteArray("\x00\x10\x00\x00", 4)},
        {"point count beyond the record", false, 108 + 40, QByteArray("\xff\x00\x00\x00", 4)},
        {"negative part count", false, 108 + 36, QByteArray("\xff\xff\xff\xff", 4)},
    };
    for (const Case &c : cases) {
        // Each case starts from the original bytes, so the damages never add up.
        QByteArray s = shp, x = shx;
        (c.Index ? x : s).replace(c.At, c.Bytes.size(), c.Bytes);
        for (auto [name, bytes] : {std::pair{".shp", s}, std::pair{".shx", x}}) {
            QFile f(base + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        TSHPLayer layer(nullptr, base);
        try {
            layer.Open();
            layer.LoadEntityWithRecno(1);
            ADD_FAILURE() << c.Name;
        } catch (const EVyLayerError &e) {
            EXPECT_NE(std::string(e.what()).find("is corrupted"), std::string::npos) << c.Name;
        }
    }
}

TEST_F(ShapefileLayer, ReadOnlyMapWritesNothingAndAppendsNothing)
{
    const QString base = CopyFixture("municipalities-5186");
    const QByteArray before = [&] {
        QFile f(base + QStringLiteral(".shp"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    host.ReadOnlyMap = true;
    // The layer belongs to a list with this host, so the host's read-only answer applies to it.
    TVyBaseLayers layers{&host};
    auto *layer = new TSHPLayer(&layers, base);
    layer->Open();
    ASSERT_TRUE(layer->GetActive());
    EXPECT_EQ(layer->GetRecordCount(), 251);
    // On a read-only map the R-tree is built but not written to disk.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".RX2")));
    ASSERT_TRUE(layer->RTree);  // kept in memory
    TVyPolygon p(4, true);
    for (TVyPoint q : {TVyPoint{0, 0}, {1, 0}, {1, 1}, {0, 0}}) p.Points().AddPoint(q);
    // Appending is refused on a read-only map and the count stays 251.
    EXPECT_EQ(layer->AddEntity(&p), 0);
    EXPECT_EQ(layer->GetRecordCount(), 251);
    layer->DoClose();
    // No .VYA header file is written and the .shp bytes stay unchanged.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".VYA")));
    QFile f(base + QStringLiteral(".shp"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    delete layer;
}

TEST_F(ShapefileLayer, LockedLayerAppendsNothingAndHeaderGoesToVya)
{
    const QString base = NewShapefile("locked", "polygon");
    {
        TVyBaseLayers layers{&host};
        auto *layer = new TSHPLayer(&layers, base);
        layer->Open();
        // Setting the locked byte in the layer header makes AddEntity refuse, so the host sees no
        // insert.
        layer->Header().SetByte(TVyLayerHeader::oLocked, 1);
        TVyPolygon p(4, true);
        for (TVyPoint q : {TVyPoint{0, 0}, {1, 0}, {1, 1}, {0, 0}}) p.Points().AddPoint(q);
        EXPECT_EQ(layer->AddEntity(&p), 0);
        EXPECT_EQ(host.Inserted, 0);
        // No ".dbf": no table, and the header is written when the layer closes.
        EXPECT_EQ(layer->Header().Byte(TVyLayerHeader::oHasTable), 0);
        layer->DoClose();
        delete layer;
    }
    QFile vya(base + QStringLiteral(".VYA"));
    ASSERT_TRUE(vya.open(QIODevice::ReadOnly));
    const QByteArray h = vya.readAll();
    // The .VYA holds exactly one layer header, with the locked byte as it was set.
    ASSERT_EQ(h.size(), TVyLayerHeader::Size);
    EXPECT_EQ(uint8_t(h[TVyLayerHeader::oLocked]), 1);
}

// A layer whose folder has gone cannot write its header when it closes:
// destroyed, it closes quietly (a destructor reports nothing); closed
// directly, it raises the failure and still closes its files.
TEST_F(ShapefileLayer, FolderGoneDestroyQuietlyCloseReports)
{
    // Each pass uses its own subfolder: one destroys the layer directly, the other closes it
    // first.
    for (const bool closeFirst : {false, true}) {
        const QString sub = closeFirst ? QStringLiteral("close") : QStringLiteral("destroy");
        ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
        const QString base = NewShapefile(qPrintable(sub + QStringLiteral("/gone")), "polygon");
        TVyBaseLayers layers{&host};
        auto *layer = new TSHPLayer(&layers, base);
        layer->Open();
        ASSERT_TRUE(layer->GetActive());
        ASSERT_TRUE(layer->Modified());  // no ".dbf": the header is due
        // The folder, with the layer's files, is removed while the layer is still open and its
        // header still due.
        ASSERT_TRUE(QDir(dir.filePath(sub)).removeRecursively());
        if (closeFirst) {
            EXPECT_THROW(layer->DoClose(), std::exception);
            // Even though DoClose threw, the layer is no longer active.
            EXPECT_FALSE(layer->GetActive()) << "the files stay open after the failure";
        }
        delete layer;  // a throwing destructor ends the program here
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(sub)));
        // In neither pass may the failure show up as a dialog.
        EXPECT_TRUE(dialogs.Shown.empty()) << sub.toStdString();
    }
}

TEST(ShapeRings, OrientationFollowsNesting)
{
    // outer CCW, hole CW, island in the hole CCW: becomes CW, CCW, CW.
    std::vector<TVyPoint> pts = {{0, 0},   {100, 0}, {100, 100}, {0, 100}, {0, 0},
                                 {10, 10}, {10, 90}, {90, 90},   {90, 10}, {10, 10},
                                 {40, 40}, {60, 40}, {60, 60},   {40, 60}, {40, 40}};
    // The ring starts are 0, 5 and 10. Each ring's nesting depth sets its winding: depth 0
    // clockwise, depth 1 counter-clockwise, depth 2 clockwise again.
    OrientShapeRings(pts, {0, 5, 10});
    EXPECT_LT(RingSignedArea(pts.data(), 5), 0);
    EXPECT_GT(RingSignedArea(pts.data() + 5, 5), 0);
    EXPECT_LT(RingSignedArea(pts.data() + 10, 5), 0);
}

}  // namespace

namespace {

// Every feature's attributes as GDAL reads them (the ".cpg" names CP949):
// one line per feature, fields apart by \x1f, a null field empty.
const char *GdalAttributes = R"(
import sys
from osgeo import ogr
ds = ogr.Open(sys.argv[1])
lyr = ds.GetLayer(0)
n = lyr.GetLayerDefn().GetFieldCount()
out = []
for f in lyr:
    out.append('\x1f'.join('' if f.GetField(i) is None else str(f.GetField(i)) for i in range(n)))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)";

// Runs GdalAttributes and returns one line per feature, with the trailing empty element from the
// final newline removed.
QStringList ReadAttributesWithGdal(const QString &path)
{
    bool ok = false;
    QString err;
    QStringList lines =
        RunPython(QString::fromLatin1(GdalAttributes), {path}, ok, &err).split('\n');
    EXPECT_TRUE(ok) << err.toStdString();
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The current row of table as GDAL prints a feature.
QString RowText(TVyBaseTable &table)
{
    QStringList fields;
    // Fields are numbered from 1 and trimmed, since DBF character fields are padded with spaces to
    // their width.
    for (int f = 1; f <= table.FieldCount(); ++f) fields.append(table.StringGetN(f).trimmed());
    return fields.join(QChar(0x1f));
}

// Shapefile layers with the DBF attribute table class set.
class ShapefileAttributes : public ShapefileLayer {
protected:
    // Loads the DBF library and makes TVyNATIVEDbfTable the default table class, so a layer opened
    // here reads its .dbf. TearDown clears the default again for later tests.
    void SetUp() override
    {
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        ASSERT_TRUE(HaveGdalPython()) << "python3-gdal is needed to compare with GDAL";
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    }
    void TearDown() override { SetDefaultTableClass(nullptr); }
};

}  // namespace

TEST_F(ShapefileAttributes, KoreanAttributesReadAsGdalReadsThem)
{
    for (const char *name : {"municipalities-5186", "submunicipalities-5186"}) {
        const QString base = CopyFixture(name);
        const QStringList gdal = ReadAttributesWithGdal(base + QStringLiteral(".shp"));
        TSHPLayer layer(nullptr, base);
        layer.Open();
        TVyBaseTable *table = layer.GetDBTable();
        ASSERT_TRUE(table) << name;
        EXPECT_EQ(layer.Header().Byte(TVyLayerHeader::oHasTable), 1);
        ASSERT_EQ(layer.GetRecordCount(), int(gdal.size())) << name;
        QStringList fields;
        layer.GetFieldList(fields);
        // Each field is listed as name;type;length;decimals.
        EXPECT_EQ(fields.join(' '), QStringLiteral("id;C;80;0 code;C;80;0 name;C;80;0 "
                                                   "name_eng;C;80;0 base_year;C;80;0"));
        int hangul = 0;
        for (layer.First(); !layer.Eof(); layer.Next()) {
            const int32_t r = layer.GetRecno();
            // Synchronize moves the table to the row of the layer's current record, which the next
            // check verifies.
            layer.Synchronize();
            ASSERT_EQ(table->GetRecNo(), r);
            ASSERT_EQ(RowText(*table), gdal[r - 1]) << name << " record " << r;
            hangul += table->StringGet(QStringLiteral("name")).contains(QChar(0xB3D9));  // 동
        }
        // Backwards too: the row follows the record wherever it goes.
        for (int32_t r = layer.GetRecordCount(); r >= 1; r -= 37) {
            layer.SetRecno(r);
            layer.Synchronize();
            ASSERT_EQ(RowText(*table), gdal[r - 1]) << name << " record " << r;
        }
        // Only the sub-municipalities fixture is expected to have many names with this character.
        if (QLatin1String(name) == QLatin1String("submunicipalities-5186")) {
            EXPECT_GT(hangul, 100);
        }
    }
}

TEST_F(ShapefileAttributes, AppendedShapeGetsItsRow)
{
    const QString base = CopyFixture("municipalities-5186");
    const QString name = QString::fromUtf8("새마을");
    {
        TSHPLayer layer(nullptr, base);
        layer.Open();
        TVyBaseTable *table = layer.GetDBTable();
        ASSERT_TRUE(table);
        ASSERT_EQ(table->RecordCount(), 251);
        TVyPolygon square(5, true);
        for (TVyPoint p : {TVyPoint{200000, 500000},
                           {200000, 501000},
                           {201000, 501000},
                           {201000, 500000},
                           {200000, 500000}})
            square.Points().AddPoint(p);
        // The shape gets record 252, and the table gains a row with the same number.
        ASSERT_EQ(layer.AddEntity(&square), 252);
        EXPECT_EQ(table->RecordCount(), 252);
        // The layer's record and the table's row are one.
        layer.SetRecno(252);
        layer.Synchronize();
        ASSERT_EQ(table->GetRecNo(), 252);
        // Edits row 252 through the table; GDAL must read the new values back below.
        table->Edit();
        table->StringPut(QStringLiteral("name"), name);
        table->StringPut(QStringLiteral("code"), QStringLiteral("99999"));
        table->Post();
        TVyPolygon second(5, true);
        for (TVyPoint p : {TVyPoint{300000, 500000},
                           {300000, 501000},
                           {301000, 501000},
                           {301000, 500000},
                           {300000, 500000}})
            second.Points().AddPoint(p);
        // The second shape's row is never edited, so all its fields read back empty.
        ASSERT_EQ(layer.AddEntity(&second), 253);
        layer.WriteHeaders(true);
    }
    const QStringList gdal = ReadAttributesWithGdal(base + QStringLiteral(".shp"));
    ASSERT_EQ(gdal.size(), 253);
    // The five fields are id, code, name, name_eng and base_year; only code and name were filled.
    EXPECT_EQ(gdal[251], QString::fromUtf8("\x1f"
                                           "99999\x1f") +
                             name + QString::fromUtf8("\x1f\x1f"));
    EXPECT_EQ(gdal[252], QString::fromUtf8("\x1f\x1f\x1f\x1f"));
    const auto rings = ReadWithGdal(base + QStringLiteral(".shp"));
    ASSERT_EQ(rings.size(), 253u);
    // The third point of the first appended square's ring.
    EXPECT_EQ(rings[251][0][2].X, 201000.0);
    // shapelib counts as many rows as shapes and reads the name's CP949 bytes.
    bool ok = false;
    const QString dump = RunTool(QStringLiteral("dbfdump"), {base + QStringLiteral(".dbf")}, ok);
    ASSERT_TRUE(ok);
    QStringList rows = dump.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 1 + 253);  // the field-name line, then the rows
    QFile dbf(base + QStringLiteral(".dbf"));
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dbf.readAll().contains(QByteArray("\xBB\xF5\xB8\xB6\xC0\xBB")));  // 새마을
}

TEST_F(ShapefileAttributes, MissingTableLeavesTheLayerWithoutOne)
{
    const QString base = CopyFixture("municipalities-5186");
    // Without a .dbf the layer opens with no table.
    ASSERT_TRUE(QFile::remove(base + QStringLiteral(".dbf")));
    {
        TSHPLayer layer(nullptr, base);
        layer.Open();
        ASSERT_TRUE(layer.GetActive());
        EXPECT_FALSE(layer.GetDBTable());
        EXPECT_EQ(layer.Header().Byte(TVyLayerHeader::oHasTable), 0);
        QStringList fields;
        layer.GetFieldList(fields);
        EXPECT_TRUE(fields.isEmpty());
        // Synchronizing with no table must not fail.
        layer.SetRecno(3);
        layer.Synchronize();
        TVyPolygon square(5, true);
        for (TVyPoint p : {TVyPoint{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})
            square.Points().AddPoint(p);
        // Appending still works without a table.
        EXPECT_EQ(layer.AddEntity(&square), 252);
    }
    // The cleared switch reaches ".VYA".
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".VYA")));
}

// A shapefile set copied from Windows with upper-case names: the layer
// opens the ".DBF" it finds, not a lower-case name, and a lower-case table
// of another set beside it is left alone; rows are written to the file found.
TEST_F(ShapefileAttributes, UpperCaseTableIsTheOneOpened)
{
    // The upper-case set is made from the lower-case fixture, so GDAL's reading of that fixture
    // gives the expected rows.
    const QString lower = CopyFixture("municipalities-5186");
    const QStringList gdal = ReadAttributesWithGdal(lower + QStringLiteral(".shp"));
    const QString base = dir.filePath(QStringLiteral("MUNI"));
    for (const char *ext : {".shp", ".shx", ".dbf"})
        ASSERT_TRUE(
            QFile::copy(lower + QLatin1String(ext), base + QString::fromLatin1(ext).toUpper()));
    // A decoy under the lower-case name: another table altogether.
    ASSERT_TRUE(
        QFile::copy(Fixture("korea/submunicipalities-5186.dbf"), base + QStringLiteral(".dbf")));
    const QByteArray decoy = [&] {
        QFile f(base + QStringLiteral(".dbf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(decoy.isEmpty());
    {
        TSHPLayer layer(nullptr, base);
        layer.Open();
        TVyBaseTable *table = layer.GetDBTable();
        ASSERT_TRUE(table);
        // The row count of 251 belongs to MUNI.DBF, not to the decoy.
        ASSERT_EQ(table->RecordCount(), 251);
        for (int32_t r = 1; r <= 251; r += 25) {
            layer.SetRecno(r);
            layer.Synchronize();
            ASSERT_EQ(RowText(*table), gdal[r - 1]) << r;
        }
        TVyPolygon square(5, true);
        for (TVyPoint p : {TVyPoint{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})
            square.Points().AddPoint(p);
        ASSERT_EQ(layer.AddEntity(&square), 252);
        EXPECT_EQ(table->RecordCount(), 252);
        layer.WriteHeaders(true);
    }
    // The appended row went to "MUNI.DBF"; the decoy is byte for byte as it was.
    QFile f(base + QStringLiteral(".dbf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), decoy);
    // Once the decoy is gone, the only table left is MUNI.DBF, and it must hold the appended row.
    ASSERT_TRUE(QFile::remove(base + QStringLiteral(".dbf")));
    TSHPLayer again(nullptr, base);
    again.Open();
    ASSERT_TRUE(again.GetDBTable());
    EXPECT_EQ(again.GetDBTable()->RecordCount(), 252);
}

// Expression and entity filters walk the shapefile through its table:
// the kept records equal a brute-force walk, ordered as the text asks.
TEST_F(ShapefileAttributes, FiltersKeepWhatABruteForceWalkKeeps)
{
    const QString base = CopyFixture("submunicipalities-5186");
    TVyTestGIS gis;
    auto *layer = new TSHPLayer(gis.Layers(), base);
    layer->Open();
    TVyBaseTable *table = layer->GetDBTable();
    ASSERT_TRUE(table);
    std::vector<int32_t> expected;
    for (layer->First(); !layer->Eof(); layer->Next()) {
        layer->Synchronize();
        // The brute-force walk keeps records that are not deleted and whose trimmed name ends in
        // 동.
        if (!layer->RecIsDeleted() &&
            table->StringGet(QStringLiteral("name")).trimmed().endsWith(QChar(0xB3D9)))  // 동
            expected.push_back(layer->GetRecno());
    }
    ASSERT_GT(expected.size(), 100u);
    // The expression orders by RECNO DESC, so the expected list is reversed.
    std::reverse(expected.begin(), expected.end());
    ASSERT_TRUE(
        layer->SetFilterExpression(QString::fromUtf8("name LIKE '%동' ORDER BY RECNO DESC")));
    std::vector<int32_t> walked;
    for (layer->First(); !layer->Eof(); layer->Next()) walked.push_back(layer->GetRecno());
    EXPECT_EQ(walked, expected);
    layer->CancelFilter();
    // An expression that keeps no record makes SetFilterExpression return false, while an empty
    // expression is accepted.
    EXPECT_FALSE(layer->SetFilterExpression(QStringLiteral("RECNO < 0")));
    EXPECT_TRUE(layer->SetFilterExpression(QString()));

    // Records whose shapes meet a small box in the middle of the layer.
    TVyRect all;
    layer->RecalculateExtension(all);
    // The probe is centred on the layer extent with a half-side of one twentieth of its width. For
    // a width of 1000 that is d = 50, a 100-unit box.
    const double cx = (all.X1 + all.X2) / 2, cy = (all.Y1 + all.Y2) / 2;
    const double d = (all.X2 - all.X1) / 20;
    TVyRectangle probe(TVyPoint{cx - d, cy - d}, TVyPoint{cx + d, cy + d});
    probe.UpdateExtension();
    std::vector<int32_t> meeting;
    for (layer->First(); !layer->Eof(); layer->Next()) {
        std::unique_ptr<TVyEntity> e = layer->RecLoadEntity();
        // The brute-force walk tests the same relation code, 7, that the filter below is given.
        if (e && e->SpatialRelation(probe, 7)) meeting.push_back(layer->GetRecno());
    }
    ASSERT_FALSE(meeting.empty());
    // The filter must keep the same records in the same record order as the brute-force walk.
    ASSERT_TRUE(layer->FilterByEntity(&probe, 7, QString()));
    walked.clear();
    for (layer->First(); !layer->Eof(); layer->Next()) walked.push_back(layer->GetRecno());
    EXPECT_EQ(walked, meeting);
    layer->CancelFilter();
}
