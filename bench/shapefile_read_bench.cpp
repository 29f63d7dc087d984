// Shapefile and DGN reading. (1) Every feature and attribute of a
// 100,000-polygon shapefile: our shapefile layer (each record built into a
// polygon entity) with the attribute table walked through libtessdb10.so
// (bound by name, as the program does), against shapelib
// (SHPReadObject + DBFRead*Attribute) and GDAL's OGR (features with
// geometry and fields). (2) Every element of a 50,000-element DGN drawing:
// our reader against OGR's DGN driver. Each side runs three times; prints
// the CPU times and min/median/max of the ratios ours / peer.
#include "tablelib/api/tessdb10.h"

#include <gdal.h>
#include <ogr_api.h>
#include <shapefil.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/storage/dgn/VyDGNFile.h"
#include "framework/storage/shapefile/VySHPLayer.h"
#include "framework/storage/tests/support/DgnTestWriter.h"

namespace {

// Holds one function pointer for each entry of TESSDB10_FUNCTIONS, named by its id and typed from
// its result and argument list; every pointer starts null until bind fills it.
struct Api {
#define BENCH_POINTER(id, symbol, result, args) result(*id) args = nullptr;
    TESSDB10_FUNCTIONS(BENCH_POINTER)
#undef BENCH_POINTER
};

// Opens the library at TESSDB10_PATH, resolving its symbols at once and keeping them local, then
// looks up each listed symbol by name into the matching pointer. Returns false only when the
// library itself cannot be opened; the handle is never closed, so the pointers stay usable until
// the program ends.
bool bind(Api &api)
{
    void *lib = dlopen(TESSDB10_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
#define BENCH_BIND(id, symbol, result, args)                                                       \
    api.id = reinterpret_cast<result(*) args>(dlsym(lib, symbol));
    TESSDB10_FUNCTIONS(BENCH_BIND)
#undef BENCH_BIND
    return true;
}

// Process CPU time; the files stay in the page cache on both sides.
double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Joins the two parts into seconds: for example 2 s and 500,000,000 ns give 2.5.
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The writer lays these out 400 to a row (i % 400), so 100,000 polygons make 250 rows.
constexpr int Polygons = 100000;

// 100,000 polygons of 12 to 40 vertices, some with a hole, and 6 fields.
void writeShapefile(const std::string &base)
{
    // Both handles take the same base path, so the .shp/.shx and .dbf sit side by side and every
    // reader opens them by that base.
    SHPHandle s = SHPCreate(base.c_str(), SHPT_POLYGON);
    DBFHandle d = DBFCreate(base.c_str());
    DBFAddField(d, "UID", FTInteger, 11, 0);
    DBFAddField(d, "NAME", FTString, 24, 0);
    DBFAddField(d, "CODE", FTString, 8, 0);
    DBFAddField(d, "AREA", FTDouble, 15, 3);
    DBFAddField(d, "KIND", FTInteger, 4, 0);
    DBFAddField(d, "NOTE", FTString, 40, 0);
    std::vector<double> x, y;
    for (int i = 0; i < Polygons; ++i) {
        // Centres lie on a 400-column grid of 250-unit cells; polygon 401 is at column 1, row 1,
        // (200250, 400250). With radii 100 and 90 the outlines of neighbours never touch.
        const double cx = 200000 + (i % 400) * 250.0, cy = 400000 + (i / 400) * 250.0;
        // i % 29 runs from 0 to 28, giving 12 to 40 distinct vertices; the loop below adds one
        // more point to close the ring.
        const int n = 12 + i % 29;
        x.clear();
        y.clear();
        std::vector<int> starts{0};
        for (int k = 0; k <= n; ++k) {
            // k % n sends k == n back to angle 0, so the last point repeats the first exactly and
            // closes the ring.
            const double a = -2 * M_PI * (k % n) / n;  // clockwise
            x.push_back(cx + 100 * std::cos(a));
            y.push_back(cy + 90 * std::sin(a));
        }
        // Every fifth polygon gets a hexagonal hole of radius 20 as a second part; its start is
        // the outer ring's point count, e.g. 13 for i = 0, where n = 12.
        if (i % 5 == 0) {
            starts.push_back(int(x.size()));
            for (int k = 0; k <= 6; ++k) {
                // The positive angle runs counterclockwise, opposite to the outer ring, as
                // shapefile holes are wound.
                const double a = 2 * M_PI * (k % 6) / 6;
                x.push_back(cx + 20 * std::cos(a));
                y.push_back(cy + 20 * std::sin(a));
            }
        }
        // Null part types make each part a polygon ring; the object is destroyed right after
        // writing, and x, y and starts are rebuilt for the next polygon.
        SHPObject *o = SHPCreateObject(SHPT_POLYGON, -1, int(starts.size()), starts.data(), nullptr,
                                       int(x.size()), x.data(), y.data(), nullptr, nullptr);
        SHPWriteObject(s, -1, o);
        SHPDestroyObject(o);
        // Row i belongs to shape record i because both are appended in the same order; field
        // numbers 0 to 5 follow the DBFAddField order above.
        DBFWriteIntegerAttribute(d, i, 0, i + 1);
        DBFWriteStringAttribute(d, i, 1, ("Parcel " + std::to_string(i)).c_str());
        DBFWriteStringAttribute(d, i, 2, std::to_string(1000 + i % 97).c_str());
        DBFWriteDoubleAttribute(d, i, 3, 12345.678 + i);
        DBFWriteIntegerAttribute(d, i, 4, i % 13);
        DBFWriteStringAttribute(d, i, 5, "river side, second belt");
    }
    DBFClose(d);
    SHPClose(s);
}

// Times our whole read: each record is built into an entity, then every cell of the attribute
// table is read through the bound API. Adding values into check keeps every read observable.
double readOurs(const Api &a, const std::string &base, double &check)
{
    const double start = cpuNow();
    {
        // The block ends the layer inside the timed span, so closing it counts toward our time.
        TSHPLayer layer(nullptr, QString::fromStdString(base));
        layer.Open();
        for (layer.First(); !layer.Eof(); layer.Next()) {
            std::unique_ptr<TVyEntity> e = layer.RecLoadEntity();
            // Adds the first X and the point count, as the other readers do with their own
            // geometry.
            if (e) check += e->Points()[0].X + e->Points().Count();
        }
    }
    // Attribute access here numbers fields from 1, unlike shapelib's 0.
    TessHandle h = a.InitDBFTable((base + ".dbf").c_str(), "", 0, 0);
    const int fields = a.FieldCount(h);
    char types[32];
    // Field types are fetched once before the rows; 'N' fields are read as numbers, any other type
    // adds the code of its first character.
    for (int f = 1; f <= fields; ++f) types[f] = static_cast<char>(a.FieldType(h, f));
    for (a.First(h); !a.EOF_(h); a.Next(h))
        for (int f = 1; f <= fields; ++f)
            check += types[f] == 'N' ? a.FloatGetN(h, f) : double(a.StringGetN(h, f)[0]);
    a.ReleaseDBFTable(h);
    return cpuNow() - start;
}

// Reads the same files through shapelib, in record order: each shape with all its vertices, then
// that row's attributes, closing both files inside the timed span.
double readShapelib(const std::string &base, double &check)
{
    const double start = cpuNow();
    SHPHandle s = SHPOpen(base.c_str(), "rb");
    DBFHandle d = DBFOpen(base.c_str(), "rb");
    int count = 0;
    // Only the record count is wanted; the type and bounds outputs are passed as null.
    SHPGetInfo(s, &count, nullptr, nullptr, nullptr);
    const int fields = DBFGetFieldCount(d);
    char types[32];
    for (int f = 0; f < fields; ++f) types[f] = DBFGetNativeFieldType(d, f);
    for (int i = 0; i < count; ++i) {
        SHPObject *o = SHPReadObject(s, i);
        check += o->padfX[0] + o->nVertices;
        SHPDestroyObject(o);
        for (int f = 0; f < fields; ++f)
            check += types[f] == 'N' ? DBFReadDoubleAttribute(d, i, f)
                                     : double(DBFReadStringAttribute(d, i, f)[0]);
    }
    DBFClose(d);
    SHPClose(s);
    return cpuNow() - start;
}

// Serves both the shapefile and the DGN comparison. With withFields false, fields is 0 and only
// geometry is touched, matching our DGN reader.
double readOgr(const std::string &path, bool withFields, double &check)
{
    const double start = cpuNow();
    GDALDatasetH ds =
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
    const int fields = withFields ? OGR_FD_GetFieldCount(defn) : 0;
    std::vector<OGRFieldType> types(size_t(fields) + 1);
    for (int f = 0; f < fields; ++f)
        types[size_t(f)] = OGR_Fld_GetType(OGR_FD_GetFieldDefn(defn, f));
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        if (OGRGeometryH g = OGR_F_GetGeometryRef(feature)) {
            // Walks down to a simple geometry: a polygon gives its exterior ring, a multi geometry
            // its first member and then that member's first ring, and a line string or point has
            // no sub-geometries and is used as it is.
            OGRGeometryH ring = OGR_G_GetGeometryCount(g) > 0 ? OGR_G_GetGeometryRef(g, 0) : g;
            if (OGR_G_GetGeometryCount(ring) > 0) ring = OGR_G_GetGeometryRef(ring, 0);
            check += OGR_G_GetX(ring, 0) + OGR_G_GetPointCount(ring);
        }
        for (int f = 0; f < fields; ++f)
            check += types[size_t(f)] == OFTString ? double(OGR_F_GetFieldAsString(feature, f)[0])
                                                   : OGR_F_GetFieldAsDouble(feature, f);
        // Each feature returned by OGR_L_GetNextFeature belongs to the caller and is destroyed
        // here once read.
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return cpuNow() - start;
}

// 50,000 elements: line strings, shapes with a fill linkage, lines and texts.
void writeDgn(const std::string &path)
{
    TDgnTestWriter w(2, "m", 1, 1000);
    for (int i = 0; i < 50000; ++i) {
        // Elements sit on a 250-column grid with 300,000-unit spacing, giving 200 rows; element
        // 251 is at (100300000, 400300000).
        const int32_t x = 100000000 + (i % 250) * 300000, y = 400000000 + (i / 250) * 300000;
        w.Color = uint8_t(i % 250);
        // i % 4 picks the kind: a 20-point zigzag, a filled 24-sided closed ring, a two-point
        // line, or a text carrying its index.
        switch (i % 4) {
        case 0: {
            std::vector<TDgnTestWriter::TPt> pts;
            // x steps by 10,000 while y cycles through offsets 0, 7,000 and 14,000, making a
            // zigzag.
            for (int k = 0; k < 20; ++k) pts.push_back({x + k * 10000, y + (k % 3) * 7000});
            w.Vertices(4, pts);
            break;
        }
        case 1: {
            w.Linkage = TDgnTestWriter::FillLinkage(uint8_t(i % 200));
            std::vector<TDgnTestWriter::TPt> pts;
            // As in the shapefile writer, k % 24 brings the 25th point back onto the first to
            // close the ring.
            for (int k = 0; k <= 24; ++k) {
                const double a = 2 * M_PI * (k % 24) / 24;
                pts.push_back(
                    {x + int32_t(100000 * std::cos(a)), y + int32_t(100000 * std::sin(a))});
            }
            w.Vertices(6, pts);
            break;
        }
        case 2: w.Line({x, y}, {x + 50000, y + 20000}); break;
        default: w.Text("Station " + QByteArray::number(i), 2000, (i % 360), {x, y});
        }
    }
    w.Save(QString::fromStdString(path));
}

// Loads the whole file, then reads each element by index; an index that yields no entity adds
// nothing.
double readOurDgn(const std::string &path, double &check)
{
    const double start = cpuNow();
    TVyDGNFile dgn;
    dgn.FileName = QString::fromStdString(path);
    dgn.Load();
    for (int i = 0; i < dgn.Count(); ++i)
        if (std::unique_ptr<TVyEntity> e = dgn.ReadElement(i)) check += e->Points()[0].X;
    return cpuNow() - start;
}

// The vectors arrive by value, so sorting leaves the callers' vectors alone. Ratios pair run i of
// ours with run i of the peer before any sorting, so they compare times from the same pass. With
// three runs, index 1 of each sorted vector is the median and 0 and 2 are the minimum and maximum.
void report(const char *what, std::vector<double> ours, std::vector<double> peer)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / peer[i]);
    std::sort(ratios.begin(), ratios.end());
    std::sort(ours.begin(), ours.end());
    std::sort(peer.begin(), peer.end());
    std::printf(
        "%-40s ours %.3f s  peer %.3f s (medians)  ours/peer min %.2f median %.2f max %.2f\n", what,
        ours[1], peer[1], ratios[0], ratios[1], ratios[2]);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Api api;
    // Stops with exit status 1 before any file is written when the library cannot be loaded.
    if (!bind(api)) {
        std::fprintf(stderr, "cannot load %s\n", TESSDB10_PATH);
        return 1;
    }
    // Registers GDAL's drivers so GDALOpenEx can open both the shapefile and the DGN file.
    GDALAllRegister();
    // The process id in the folder name keeps concurrent runs from sharing files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("shapefile_read_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "parcels").string();
    writeShapefile(base);
    const std::string dgn = (dir / "elements.dgn").string();
    writeDgn(dgn);
    {
        // The first open builds ".RX2"; it is kept for the timed runs.
        TSHPLayer layer(nullptr, QString::fromStdString(base));
        layer.Open();
    }
    // check[3] is shared by both DGN readers, so their sums are combined.
    double check[4] = {};
    std::vector<double> ours, shapelib, ogr, ourDgn, ogrDgn;
    // Each pass runs all five readers in turn, so slow drift over time is spread across every side
    // instead of landing on one.
    for (int run = 0; run < 3; ++run) {
        ours.push_back(readOurs(api, base, check[0]));
        shapelib.push_back(readShapelib(base, check[1]));
        ogr.push_back(readOgr(base + ".shp", true, check[2]));
        ourDgn.push_back(readOurDgn(dgn, check[3]));
        ogrDgn.push_back(readOgr(dgn, false, check[3]));
    }
    std::printf("100,000 polygons with 6 fields; 50,000 DGN elements; 3 runs each\n");
    report("shapefile features+attributes vs shapelib", ours, shapelib);
    report("shapefile features+attributes vs OGR", ours, ogr);
    report("DGN elements vs OGR", ourDgn, ogrDgn);
    std::printf("(checks %.0f %.0f %.0f %.0f)\n", check[0], check[1], check[2], check[3]);
    // Removes every generated file, including the ".RX2" built above.
    std::filesystem::remove_all(dir);
    return 0;
}
