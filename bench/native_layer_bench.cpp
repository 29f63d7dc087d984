// Native layers against shapefiles: writing 100,000 polygons with five
// attributes (a name, a code, an area, a date and a Korean river name) to a
// native layer (".VD2"/".VX2"/".RX2" + ".dbf" through libtessdb10.so) and
// to a shapefile with shapelib (SHPWriteObject + DBFWrite*Attribute);
// reading every polygon and its five attributes back from both; and 200
// window queries that each return about 1 % of the polygons, through the
// layer's R-tree (entity and attributes of every hit) and through OGR on
// the shapefile with its ".qix" index (OGR_L_SetSpatialFilterRect, every
// feature fetched). Writing is timed twice: one insert after the other, and
// as a batch insert (BeginBatchInsert / EndBatchInsert). The whole comparison runs three times on fresh files
// and prints ours / peer per run and min / median / max of the ratios.
//
// The last comparison, "attribute = value AND relation to a polygon", runs
// our layer filter in the query language against OGR SQL (SQLite dialect),
// five turns each side by side in every run, the medians compared.
// Left out of the timings: building the ".qix" (OGR's CREATE SPATIAL INDEX
// runs after shapelib's write, untimed; our R-tree is built during the
// timed write), and OGR's opening of the data source. Both sides write
// through the page cache (no fsync).
#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>
#include <shapefil.h>

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"

namespace {

constexpr int kPolygons = 100000;
constexpr int kQueries = 200;
constexpr double kWorld = 100000.0;
constexpr double kWindow = 10000.0;  // 10 % of each side: about 1 % of the polygons

struct Feature {
    double x[5], y[5];
    QString name, river;
    int code;
    double area;
    int day;  // 1899-12-30 based day number
};

std::vector<Feature> MakeFeatures()
{
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> pos(0, kWorld - 100), size(5, 100);
    std::vector<Feature> v(kPolygons);
    for (int i = 0; i < kPolygons; ++i) {
        Feature &f = v[size_t(i)];
        const double x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        const double xs[5] = {x, x + w, x + w, x, x}, ys[5] = {y, y, y + h, y + h, y};
        std::copy(xs, xs + 5, f.x);
        std::copy(ys, ys + 5, f.y);
        f.name = QStringLiteral("facility %1").arg(i + 1);
        f.river = QStringLiteral("금강%1").arg(i % 97);
        f.code = i % 1000;
        f.area = w * h;
        f.day = 38352 + i % 3000;
    }
    return v;
}

std::vector<TVyRect> MakeWindows()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, kWorld - kWindow);
    std::vector<TVyRect> v;
    for (int i = 0; i < kQueries; ++i) {
        const double x = pos(rng), y = pos(rng);
        v.push_back({x, y, x + kWindow, y + kWindow});
    }
    return v;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const QStringList Fields = {QStringLiteral("NAME;C;20;0"), QStringLiteral("CODE;N;10;0"),
                            QStringLiteral("AREA;N;12;2"), QStringLiteral("DAY;D;8;0"),
                            QStringLiteral("RIVER;C;20;0")};

struct Times {
    double write = 0, read = 0, query = 0;
    long long hits = 0;
};

QString DateText(int day)
{
    const QDate d = QDate(1899, 12, 30).addDays(day);
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Writes the features to a new native layer at base; the seconds taken.
// batch: between BeginBatchInsert and EndBatchInsert (the tree is built at
// the end).
double WriteOurs(const std::vector<Feature> &features, const QString &base, bool batch)
{
    TVyBaseLayers layers(nullptr);
    auto start = std::chrono::steady_clock::now();
    {
        auto layer = std::make_unique<TVyLayer>(&layers, base + QStringLiteral(".VD2"));
        layer->CreateFiles(base, true, false, 0, 0, Fields);
        layer->Open();
        if (batch) layer->BeginBatchInsert();
        TVyBaseTable *table = layer->GetDBTable();
        TVyPolygon polygon(5, true);
        for (const Feature &f : features) {
            TVyVector &p = polygon.Points();
            p.Clear();
            for (int i = 0; i < 5; ++i) p.AddPoint({f.x[i], f.y[i]});
            polygon.SetID(0);
            const int32_t recno = layer->AddEntity(&polygon);
            table->SetRecNo(recno);
            table->Edit();
            table->FieldPutN(1, f.name);
            table->IntegerPutN(2, f.code);
            table->FloatPutN(3, f.area);
            table->FieldPutN(4, DateText(f.day));
            table->FieldPutN(5, f.river);
            table->Post();
        }
        if (batch) layer->EndBatchInsert();
    }
    return Seconds(start);
}

Times Ours(const std::vector<Feature> &features, const std::vector<TVyRect> &windows,
           const QString &folder)
{
    Times t;
    TVyBaseLayers layers(nullptr);
    const QString base = folder + QStringLiteral("/ours");
    t.write = WriteOurs(features, base, false);
    auto start = std::chrono::steady_clock::now();

    auto layer = std::make_unique<TVyLayer>(&layers, base + QStringLiteral(".VD2"));
    layer->Open();
    TVyBaseTable *table = layer->GetDBTable();
    TVyPolygon polygon(5, true);
    double sink = 0;
    start = std::chrono::steady_clock::now();
    layer->StartBuffering();
    for (layer->First(); !layer->Eof(); layer->Next()) {
        layer->RecLoadIntoEntity(polygon);
        table->SetRecNo(layer->GetRecno());
        sink += polygon.Points().Count() + table->FieldGetN(1).size() + table->IntegerGetN(2) +
                table->FloatGetN(3) + table->FieldGetN(4).size() + table->FieldGetN(5).size();
    }
    layer->EndBuffering();
    t.read = Seconds(start);

    std::vector<int32_t> hits;
    start = std::chrono::steady_clock::now();
    for (const TVyRect &w : windows) {
        layer->RTree->Search(rsOverlap, w, true, kPolygons, hits);
        for (int32_t r : hits) {
            layer->SetRecno(r);
            layer->RecLoadIntoEntity(polygon);
            table->SetRecNo(r);
            sink += polygon.Points().Count() + table->FieldGetN(1).size() + table->IntegerGetN(2) +
                    table->FloatGetN(3) + table->FieldGetN(4).size() + table->FieldGetN(5).size();
        }
        t.hits += (long long)hits.size();
    }
    t.query = Seconds(start);
    if (sink == 0.5) std::printf(" ");
    return t;
}

Times Peer(const std::vector<Feature> &features, const std::vector<TVyRect> &windows,
           const QString &folder)
{
    Times t;
    const std::string base = (folder + QStringLiteral("/peer")).toStdString();
    auto start = std::chrono::steady_clock::now();
    {
        SHPHandle shp = SHPCreate(base.c_str(), SHPT_POLYGON);
        DBFHandle dbf = DBFCreateEx(base.c_str(), "CP949");
        DBFAddField(dbf, "NAME", FTString, 20, 0);
        DBFAddField(dbf, "CODE", FTInteger, 10, 0);
        DBFAddField(dbf, "AREA", FTDouble, 12, 2);
        DBFAddNativeFieldType(dbf, "DAY", 'D', 8, 0);
        DBFAddField(dbf, "RIVER", FTString, 20, 0);
        for (const Feature &f : features) {
            SHPObject *o = SHPCreateSimpleObject(SHPT_POLYGON, 5, f.x, f.y, nullptr);
            const int row = SHPWriteObject(shp, -1, o);
            SHPDestroyObject(o);
            DBFWriteStringAttribute(dbf, row, 0, StringToCp949(f.name).constData());
            DBFWriteIntegerAttribute(dbf, row, 1, f.code);
            DBFWriteDoubleAttribute(dbf, row, 2, f.area);
            DBFWriteStringAttribute(dbf, row, 3, DateText(f.day).toLatin1().constData());
            DBFWriteStringAttribute(dbf, row, 4, StringToCp949(f.river).constData());
        }
        DBFClose(dbf);
        SHPClose(shp);
    }
    t.write = Seconds(start);

    double sink = 0;
    start = std::chrono::steady_clock::now();
    {
        SHPHandle shp = SHPOpen(base.c_str(), "rb");
        DBFHandle dbf = DBFOpen(base.c_str(), "rb");
        const int n = DBFGetRecordCount(dbf);
        for (int r = 0; r < n; ++r) {
            SHPObject *o = SHPReadObject(shp, r);
            sink += o->nVertices;
            SHPDestroyObject(o);
            sink += Cp949ToString(QByteArray(DBFReadStringAttribute(dbf, r, 0))).size();
            sink += DBFReadIntegerAttribute(dbf, r, 1) + DBFReadDoubleAttribute(dbf, r, 2);
            sink += std::string(DBFReadStringAttribute(dbf, r, 3)).size();
            sink += Cp949ToString(QByteArray(DBFReadStringAttribute(dbf, r, 4))).size();
        }
        DBFClose(dbf);
        SHPClose(shp);
    }
    t.read = Seconds(start);

    // The spatial index OGR uses, built untimed.
    GDALDatasetH ds = GDALOpenEx((base + ".shp").c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE, nullptr,
                                 nullptr, nullptr);
    GDALDatasetReleaseResultSet(
        ds, GDALDatasetExecuteSQL(ds, "CREATE SPATIAL INDEX ON peer", nullptr, nullptr));
    GDALClose(ds);
    ds = GDALOpenEx((base + ".shp").c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    start = std::chrono::steady_clock::now();
    for (const TVyRect &w : windows) {
        OGR_L_SetSpatialFilterRect(layer, w.X1, w.Y1, w.X2, w.Y2);
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            OGRGeometryH g = OGR_F_GetGeometryRef(f);
            sink += OGR_G_GetGeometryCount(g) + OGR_F_GetFieldAsInteger(f, 1) +
                    OGR_F_GetFieldAsDouble(f, 2) +
                    std::string(OGR_F_GetFieldAsString(f, 0)).size() +
                    std::string(OGR_F_GetFieldAsString(f, 3)).size() +
                    std::string(OGR_F_GetFieldAsString(f, 4)).size();
            OGR_F_Destroy(f);
            ++t.hits;
        }
    }
    t.query = Seconds(start);
    GDALClose(ds);
    if (sink == 0.5) std::printf(" ");
    return t;
}

// "attribute = value AND relation to a polygon": ours through the map's
// query language as a layer filter (the spatial part runs once, through
// the R-tree, while the text compiles), the peer through OGR SQL in the
// SQLite dialect on the shapefile. Both count the matching features.
const char *const kTriangle = "(10000,10000),(90000,20000),(40000,90000)";

std::pair<double, long long> OursCombined(const QString &folder)
{
    TVyGIS gis;
    auto *layer = new TVyLayer(gis.Layers(), folder + QStringLiteral("/ours"));
    layer->Open();
    const QString text = QStringLiteral("CODE = 7 AND ours.ENT INTERSECTS POLYGON ([%1])")
                             .arg(QString::fromLatin1(kTriangle));
    const auto start = std::chrono::steady_clock::now();
    long long hits = 0;
    if (layer->SetFilterExpression(text)) {
        for (layer->First(); !layer->Eof(); layer->Next()) ++hits;
    }
    const double seconds = Seconds(start);
    layer->CancelFilter();
    return {seconds, hits};
}

std::pair<double, long long> PeerCombined(const QString &folder)
{
    const std::string shp = (folder + QStringLiteral("/peer.shp")).toStdString();
    GDALDatasetH ds = GDALOpenEx(shp.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    const std::string sql =
        std::string("SELECT CODE FROM peer WHERE CODE = 7 AND ST_Intersects(GEOMETRY, "
                    "ST_GeomFromText('POLYGON((10000 10000, 90000 20000, 40000 90000, "
                    "10000 10000))'))");
    const auto start = std::chrono::steady_clock::now();
    long long hits = 0;
    if (OGRLayerH result = GDALDatasetExecuteSQL(ds, sql.c_str(), nullptr, "SQLite")) {
        while (OGRFeatureH f = OGR_L_GetNextFeature(result)) {
            ++hits;
            OGR_F_Destroy(f);
        }
        GDALDatasetReleaseResultSet(ds, result);
    } else {
        hits = -1;
    }
    const double seconds = Seconds(start);
    GDALClose(ds);
    return {seconds, hits};
}

// Records whose field AREA is above 9000: ours through the layer's name
// (the field, not the entity operation of that name), the peer through
// OGR SQL. The counts must agree.
std::pair<long long, long long> AreaFieldCounts(const QString &folder)
{
    long long ours = 0, peer = -1;
    {
        TVyGIS gis;
        auto *layer = new TVyLayer(gis.Layers(), folder + QStringLiteral("/ours"));
        layer->Open();
        if (layer->SetFilterExpression(QStringLiteral("ours.AREA > 9000")))
            for (layer->First(); !layer->Eof(); layer->Next()) ++ours;
        layer->CancelFilter();
    }
    const std::string shp = (folder + QStringLiteral("/peer.shp")).toStdString();
    GDALDatasetH ds = GDALOpenEx(shp.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    if (OGRLayerH result = GDALDatasetExecuteSQL(ds, "SELECT COUNT(*) FROM peer WHERE AREA > 9000",
                                                 nullptr, "SQLite")) {
        if (OGRFeatureH f = OGR_L_GetNextFeature(result)) {
            peer = OGR_F_GetFieldAsInteger64(f, 0);
            OGR_F_Destroy(f);
        }
        GDALDatasetReleaseResultSet(ds, result);
    }
    GDALClose(ds);
    return {ours, peer};
}

void Summary(const char *what, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-8s ours/peer  min %.3f  median %.3f  max %.3f\n", what, ratios.front(),
                ratios[ratios.size() / 2], ratios.back());
}

}  // namespace

int main()
{
    if (!VyDbfLibrary::Instance().Load(
            QFileInfo(QStringLiteral(TESSDB10_PATH)).absolutePath().toStdString())) {
        std::fprintf(stderr, "%s\n", VyDbfLibrary::MissingMessage().c_str());
        return 1;
    }
    SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    GDALAllRegister();
    CPLSetConfigOption("SHAPE_ENCODING", "");  // no recoding of the CP949 bytes
    const std::vector<Feature> features = MakeFeatures();
    const std::vector<TVyRect> windows = MakeWindows();
    std::vector<double> write, batchWrite, read, query, combined;
    for (int run = 1; run <= 3; ++run) {
        QTemporaryDir dir;
        const Times ours = Ours(features, windows, dir.path());
        const Times peer = Peer(features, windows, dir.path());
        const double batch = WriteOurs(features, dir.filePath(QStringLiteral("batch")), true);
        std::printf("run %d: batch write %.3f s / %.3f s = %.3f\n", run, batch, peer.write,
                    batch / peer.write);
        batchWrite.push_back(batch / peer.write);
        std::printf("run %d: write %.3f s / %.3f s = %.3f; read %.3f s / %.3f s = %.3f; "
                    "%d windows (%lld / %lld hits) %.3f s / %.3f s = %.3f\n",
                    run, ours.write, peer.write, ours.write / peer.write, ours.read, peer.read,
                    ours.read / peer.read, kQueries, ours.hits, peer.hits, ours.query, peer.query,
                    ours.query / peer.query);
        // Five turns each, alternating; the medians are compared.
        std::vector<std::pair<double, long long>> oursTurns, peerTurns;
        for (int turn = 0; turn < 5; ++turn) {
            oursTurns.push_back(OursCombined(dir.path()));
            peerTurns.push_back(PeerCombined(dir.path()));
        }
        std::sort(oursTurns.begin(), oursTurns.end());
        std::sort(peerTurns.begin(), peerTurns.end());
        const auto oursCombined = oursTurns[2];
        const auto peerCombined = peerTurns[2];
        std::printf("run %d: attribute and polygon query %.3f s (%lld hits) / %.3f s (%lld hits) "
                    "= %.3f\n",
                    run, oursCombined.first, oursCombined.second, peerCombined.first,
                    peerCombined.second, oursCombined.first / peerCombined.first);
        combined.push_back(oursCombined.first / peerCombined.first);
        if (run == 1) {
            const auto area = AreaFieldCounts(dir.path());
            std::printf("field AREA > 9000: %lld records / %lld records%s\n", area.first,
                        area.second, area.first == area.second ? "" : "  (COUNTS DIFFER)");
        }
        write.push_back(ours.write / peer.write);
        read.push_back(ours.read / peer.read);
        query.push_back(ours.query / peer.query);
    }
    Summary("write", write);
    Summary("batch", batchWrite);
    Summary("read", read);
    Summary("query", query);
    Summary("combined", combined);
    return 0;
}
