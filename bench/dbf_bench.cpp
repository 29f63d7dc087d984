// DBF tables: appending 1,000,000 rows of 10 fields and walking every field
// of every record through libtessdb10.so (bound by name, as the program
// does), side by side with shapelib (DBFWrite*/DBFRead*Attribute) and GDAL's
// OGR reading of the same file. Prints the times and the ratios ours / peer.
#include "tablelib/api/tessdb10.h"

#include <gdal.h>
#include <ogr_api.h>
#include <shapefil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One function pointer per entry of TESSDB10_FUNCTIONS, null until bind assigns it.
struct Api {
#define BENCH_POINTER(id, symbol, result, args) result(*id) args = nullptr;
    TESSDB10_FUNCTIONS(BENCH_POINTER)
#undef BENCH_POINTER
};

bool bind(Api &api)
{
    // RTLD_NOW resolves the library's symbols at load; the handle is never closed, so the pointers
    // stay valid for the whole process. bind reports only whether the load succeeded; each pointer
    // is whatever dlsym returns for its symbol name.
    void *lib = dlopen(TESSDB10_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
#define BENCH_BIND(id, symbol, result, args)                                                       \
    api.id = reinterpret_cast<result(*) args>(dlsym(lib, symbol));
    TESSDB10_FUNCTIONS(BENCH_BIND)
#undef BENCH_BIND
    return true;
}

// Process CPU time (user and system, all threads). Each side of a
// comparison runs alone in this process, and CPU time is steadier than
// wall time on a shared machine; waiting for the disk is left out on both
// sides (every file here stays in the page cache).
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CpuClock>;
    static constexpr bool is_steady = true;
    static time_point now()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        // Seconds and nanoseconds folded into one count: 2 s and 500 ns give 2000000500.
        return time_point(duration(rep(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

double seconds(CpuClock::time_point start)
{
    return std::chrono::duration<double>(CpuClock::now() - start).count();
}

constexpr int Rows = 1000000;
// 10 fields: 4 character, 5 numeric, 1 logical.
const char *FieldList = "UID;N;11;0\\NAME;C;20;0\\CODE;C;8;0\\VALUE;N;12;3\\KIND;N;4;0\\"
                        "FLAG;L;1;0\\X;N;15;6\\Y;N;15;6\\NOTE;C;30;0\\COUNT;N;6;0\\";

// One generated record; its text buffers are wider than the DBF fields they fill.
struct Row {
    char name[24], code[12], note[36];
    double value, x, y;
    int kind, count;
    bool flag;
};

// Values depend only on i, so both writers store the same data: i = 3 gives "name 3", "C00003",
// value 0.375, x 200000.003, y 500000.006, kind 3, count 3 and flag true.
Row makeRow(int i)
{
    Row r{};
    std::snprintf(r.name, sizeof r.name, "name %d", i);
    std::snprintf(r.code, sizeof r.code, "C%05d", i % 100000);
    std::snprintf(r.note, sizeof r.note, "note for row %d", i);
    r.value = i * 0.125;
    r.x = 200000.0 + i * 0.001;
    r.y = 500000.0 + i * 0.002;
    r.kind = i % 97;
    r.count = i % 1000;
    r.flag = (i & 1) != 0;
    return r;
}

double appendOurs(const Api &a, const std::string &file)
{
    // The timing includes creating the file. For each row Append starts a record, the Put calls
    // fill fields numbered from 1 in FieldList's order, and Post follows the last field.
    const auto start = CpuClock::now();
    a.CreateDBF(file.c_str(), "", 0, FieldList);
    TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
    for (int i = 1; i <= Rows; ++i) {
        const Row r = makeRow(i);
        a.Append(h);
        // UID is the loop index, 1 to Rows, just as the shapelib side writes i + 1.
        a.FloatPutN(h, 1, i);
        a.FieldPutN(h, 2, r.name);
        a.FieldPutN(h, 3, r.code);
        a.FloatPutN(h, 4, r.value);
        a.FloatPutN(h, 5, r.kind);
        a.LogicPutN(h, 6, r.flag);
        a.FloatPutN(h, 7, r.x);
        a.FloatPutN(h, 8, r.y);
        a.FieldPutN(h, 9, r.note);
        a.FloatPutN(h, 10, r.count);
        a.Post(h);
    }
    a.ReleaseDBFTable(h);
    return seconds(start);
}

double appendShapelib(const std::string &file)
{
    const auto start = CpuClock::now();
    DBFHandle d = DBFCreate(file.c_str());
    DBFAddField(d, "UID", FTInteger, 11, 0);
    DBFAddField(d, "NAME", FTString, 20, 0);
    DBFAddField(d, "CODE", FTString, 8, 0);
    DBFAddField(d, "VALUE", FTDouble, 12, 3);
    DBFAddField(d, "KIND", FTInteger, 4, 0);
    // FLAG is added by its native type letter, the L of FieldList.
    DBFAddNativeFieldType(d, "FLAG", 'L', 1, 0);
    DBFAddField(d, "X", FTDouble, 15, 6);
    DBFAddField(d, "Y", FTDouble, 15, 6);
    DBFAddField(d, "NOTE", FTString, 30, 0);
    DBFAddField(d, "COUNT", FTInteger, 6, 0);
    // Record and field indices start at 0 here; row i is filled from makeRow(i + 1) so both files
    // hold the same values.
    for (int i = 0; i < Rows; ++i) {
        const Row r = makeRow(i + 1);
        // Writing at record index i, equal to the current record count, appends a new record.
        DBFWriteIntegerAttribute(d, i, 0, i + 1);
        DBFWriteStringAttribute(d, i, 1, r.name);
        DBFWriteStringAttribute(d, i, 2, r.code);
        DBFWriteDoubleAttribute(d, i, 3, r.value);
        DBFWriteIntegerAttribute(d, i, 4, r.kind);
        DBFWriteLogicalAttribute(d, i, 5, r.flag ? 'T' : 'F');
        DBFWriteDoubleAttribute(d, i, 6, r.x);
        DBFWriteDoubleAttribute(d, i, 7, r.y);
        DBFWriteStringAttribute(d, i, 8, r.note);
        DBFWriteIntegerAttribute(d, i, 9, r.count);
    }
    // Closing, which writes out the last record and the header, falls inside the timed span.
    DBFClose(d);
    return seconds(start);
}

// Every field of every record: numbers as numbers, the rest as text.
double readOurs(const Api &a, const std::string &file, double &check, bool shared)
{
    const auto start = CpuClock::now();
    // shared chooses the last argument, 1 or 0; main times the same file both ways.
    TessHandle h = a.InitDBFTable(file.c_str(), "", 0, shared ? 1 : 0);
    const int fields = a.FieldCount(h);
    // Field types are read once; 'N' fields are summed as numbers and every other field adds its
    // first character's code, so each value read stays in use and the checksums can be set side by
    // side.
    char types[32];
    // Indexed from 1 to match the library's field numbers; slot 0 stays unused.
    for (int f = 1; f <= fields; ++f) types[f] = static_cast<char>(a.FieldType(h, f));
    for (a.First(h); !a.EOF_(h); a.Next(h)) {
        for (int f = 1; f <= fields; ++f) {
            if (types[f] == 'N')
                check += a.FloatGetN(h, f);
            else
                check += static_cast<double>(a.StringGetN(h, f)[0]);
        }
    }
    a.ReleaseDBFTable(h);
    return seconds(start);
}

double readShapelib(const std::string &file, double &check)
{
    const auto start = CpuClock::now();
    DBFHandle d = DBFOpen(file.c_str(), "rb");
    const int fields = DBFGetFieldCount(d), records = DBFGetRecordCount(d);
    char types[32];
    // Shapelib numbers fields from 0; its native type letter is compared with 'N' as in readOurs.
    for (int f = 0; f < fields; ++f) types[f] = DBFGetNativeFieldType(d, f);
    for (int r = 0; r < records; ++r) {
        for (int f = 0; f < fields; ++f) {
            if (types[f] == 'N')
                check += DBFReadDoubleAttribute(d, r, f);
            else
                check += static_cast<double>(DBFReadStringAttribute(d, r, f)[0]);
        }
    }
    DBFClose(d);
    return seconds(start);
}

double readGdal(const std::string &file, double &check)
{
    const auto start = CpuClock::now();
    // The .dbf is opened as a vector dataset; if that fails, -1 is returned and prints as a
    // negative time.
    GDALDatasetH ds =
        GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!ds) return -1;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
    const int fields = OGR_FD_GetFieldCount(defn);
    bool numeric[32];
    for (int f = 0; f < fields; ++f) {
        const OGRFieldType t = OGR_Fld_GetType(OGR_FD_GetFieldDefn(defn, f));
        // Real and both integer kinds count as numeric, the counterpart of 'N' in the other
        // readers.
        numeric[f] = t == OFTReal || t == OFTInteger || t == OFTInteger64;
    }
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        for (int f = 0; f < fields; ++f) {
            if (numeric[f])
                check += OGR_F_GetFieldAsDouble(feature, f);
            else
                check += static_cast<double>(OGR_F_GetFieldAsString(feature, f)[0]);
        }
        // Each feature is its own object, freed once its fields are read.
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return seconds(start);
}

}  // namespace

int main()
{
    Api api;
    if (!bind(api)) {
        std::fprintf(stderr, "cannot load %s\n", TESSDB10_PATH);
        return 1;
    }
    GDALAllRegister();
    // The process id in the directory name keeps concurrent runs apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dbfbench" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string ours = (dir / "ours.dbf").string(), theirs = (dir / "shapelib.dbf").string();

    std::printf("Appending %d rows of 10 fields\n", Rows);
    const double tAppendOurs = appendOurs(api, ours);
    const double tAppendShp = appendShapelib(theirs);
    std::printf("  tessdb10 %.3f s   shapelib %.3f s   ratio tessdb10/shapelib %.2f (ours / peer, "
                "CPU time)\n",
                tAppendOurs, tAppendShp, tAppendOurs / tAppendShp);

    std::printf("Reading every field of every record (file written by shapelib)\n");
    double c1 = 0, c2 = 0, c3 = 0;
    // A first pass warms the page cache for all three.
    readShapelib(theirs, c2);
    // Drops the warm-up pass's sum so c2 counts only the timed read.
    c2 = 0;
    double c4 = 0;
    // All readers take the shapelib-written file, so they parse the same bytes.
    const double tReadOurs = readOurs(api, theirs, c1, false);
    const double tReadShared = readOurs(api, theirs, c4, true);
    const double tReadShp = readShapelib(theirs, c2);
    const double tReadGdal = readGdal(theirs, c3);
    std::printf("  tessdb10 exclusive %.3f s   tessdb10 shared %.3f s   shapelib %.3f s   "
                "GDAL/OGR %.3f s\n",
                tReadOurs, tReadShared, tReadShp, tReadGdal);
    std::printf("  ratio tessdb10/shapelib exclusive %.2f shared %.2f   ratio tessdb10/GDAL "
                "exclusive %.2f (ours / peer, CPU time)\n",
                tReadOurs / tReadShp, tReadShared / tReadShp, tReadOurs / tReadGdal);
    // Printed in the order ours exclusive, ours shared, shapelib, GDAL.
    std::printf("  checksums %.6g %.6g %.6g %.6g\n", c1, c4, c2, c3);
    // Removes both files and their directory.
    std::filesystem::remove_all(dir);
    return 0;
}
