// Decoding 1,000,000 polyline records from memory (kind byte + entity
// record, as memory layers and the clipboard hold them) into one reusable
// entity, side by side with shapelib decoding the same geometry from a
// shapefile whose .shp and .shx are held in memory too (read through
// SAHooks, so neither side touches the file system while timed). Shapelib
// opens the shapefile (loading the .shx offsets) before timing; each side
// then decodes every record in turn. Prints both times and ours / peer.

#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int kRecords = 1000000;
constexpr int kPointsPerLine = 6;

struct Fixture {
    QByteArray records;  // kind byte + record, one after another
    std::string shpBase;
    QTemporaryDir dir;

    Fixture()
    {
        std::mt19937 rng(12345);
        std::uniform_real_distribution<double> coord(180000.0, 220000.0), step(-50.0, 50.0);
        TVyMemoryStream out;
        shpBase = (dir.path() + QStringLiteral("/lines")).toStdString();
        SHPHandle shp = SHPCreate(shpBase.c_str(), SHPT_ARC);
        TVyPolyLine line(kPointsPerLine, true);
        double xs[kPointsPerLine], ys[kPointsPerLine];
        for (int r = 0; r < kRecords; ++r) {
            TVyVector &p = line.Points();
            p.Clear();
            double x = coord(rng), y = coord(rng);
            for (int i = 0; i < kPointsPerLine; ++i) {
                xs[i] = x;
                ys[i] = y;
                p.AddPoint({x, y});
                x += step(rng);
                y += step(rng);
            }
            line.SetID(r + 1);
            out.WriteByte(idPolyline);
            line.SaveToStream(out);
            SHPObject *obj = SHPCreateSimpleObject(SHPT_ARC, kPointsPerLine, xs, ys, nullptr);
            SHPWriteObject(shp, -1, obj);
            SHPDestroyObject(obj);
        }
        SHPClose(shp);
        records = out.ToByteArray();
    }
};

Fixture &Data()
{
    static Fixture f;
    return f;
}

// Shapelib's file hooks served from memory: the .shp and .shx are read into
// buffers once, and "opening" one of them gives a cursor over its buffer.
struct MemoryFile {
    const QByteArray *bytes;
    SAOffset pos = 0;
};

struct MemoryShapefile {
    QByteArray shp, shx;
    SAHooks hooks{};
};

MemoryShapefile &Memory()
{
    static MemoryShapefile m = [] {
        MemoryShapefile mem;
        auto load = [](const std::string &path) {
            QByteArray bytes;
            if (FILE *f = std::fopen(path.c_str(), "rb")) {
                char buf[1 << 16];
                size_t n;
                while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, qsizetype(n));
                std::fclose(f);
            }
            return bytes;
        };
        mem.shp = load(Data().shpBase + ".shp");
        mem.shx = load(Data().shpBase + ".shx");
        SASetupDefaultHooks(&mem.hooks);
        mem.hooks.FOpen = [](const char *name, const char *access) -> SAFile {
            const size_t n = std::strlen(name);
            if (n < 4 || std::strcmp(access, "rb") != 0) return nullptr;
            const char *ext = name + n - 4;
            const QByteArray *bytes = std::strcmp(ext, ".shp") == 0   ? &Memory().shp
                                      : std::strcmp(ext, ".shx") == 0 ? &Memory().shx
                                                                      : nullptr;
            if (!bytes) return nullptr;
            return reinterpret_cast<SAFile>(new MemoryFile{bytes});
        };
        mem.hooks.FRead = [](void *p, SAOffset size, SAOffset count, SAFile file) -> SAOffset {
            auto *f = reinterpret_cast<MemoryFile *>(file);
            const SAOffset left = SAOffset(f->bytes->size()) - f->pos;
            const SAOffset whole = size ? std::min(count, left / size) : 0;
            std::memcpy(p, f->bytes->constData() + f->pos, whole * size);
            f->pos += whole * size;
            return whole;
        };
        mem.hooks.FWrite = [](void *, SAOffset, SAOffset, SAFile) -> SAOffset { return 0; };
        mem.hooks.FSeek = [](SAFile file, SAOffset offset, int whence) -> SAOffset {
            auto *f = reinterpret_cast<MemoryFile *>(file);
            const SAOffset base = whence == SEEK_SET   ? 0
                                  : whence == SEEK_CUR ? f->pos
                                                       : SAOffset(f->bytes->size());
            if (base + offset > SAOffset(f->bytes->size())) return SAOffset(-1);
            f->pos = base + offset;
            return 0;
        };
        mem.hooks.FTell = [](SAFile file) -> SAOffset {
            return reinterpret_cast<MemoryFile *>(file)->pos;
        };
        mem.hooks.FFlush = [](SAFile) { return 0; };
        mem.hooks.FClose = [](SAFile file) {
            delete reinterpret_cast<MemoryFile *>(file);
            return 0;
        };
        return mem;
    }();
    return m;
}

void BM_VyPolylineRecords(benchmark::State &state)
{
    const QByteArray &bytes = Data().records;
    TVyPolyLine reusable(kPointsPerLine, true);
    for (auto _ : state) {
        TVyMemoryStream in(bytes.constData(), bytes.size());
        double sum = 0;
        for (int r = 0; r < kRecords; ++r) {
            const uint8_t kind = in.ReadByte();
            if (kind != idPolyline) state.SkipWithError("unexpected kind");
            reusable.LoadFromStream(in);
            sum += reusable.Points().GetPoint(kPointsPerLine - 1).X;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ShapelibArcs(benchmark::State &state)
{
    SHPHandle shp = SHPOpenLL("memory.shp", "rb", &Memory().hooks);
    if (!shp || shp->nRecords != kRecords) {
        state.SkipWithError("shapefile not readable from memory");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < kRecords; ++r) {
            SHPObject *obj = SHPReadObject(shp, r);
            sum += obj->padfX[obj->nVertices - 1];
            SHPDestroyObject(obj);
        }
        benchmark::DoNotOptimize(sum);
    }
    SHPClose(shp);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_VyPolylineRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShapelibArcs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's CPU time per iteration for the ratio (both sides
// run on one thread; CPU time is steadier than wall time on a shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedCPUTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Memory();  // build the buffer and the shapefile, load it, before timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, peer = 0;
    for (const auto &[name, secs] : reporter.seconds) {
        if (name.rfind("BM_VyPolylineRecords", 0) == 0) ours = secs;
        if (name.rfind("BM_ShapelibArcs", 0) == 0) peer = secs;
    }
    if (ours > 0 && peer > 0)
        std::printf("\n%d polyline records from memory: entity records %.3f s, shapelib %.3f s, "
                    "ratio %.2f (ours / peer, CPU time)\n",
                    kRecords, ours, peer, ours / peer);
    benchmark::Shutdown();
    return 0;
}
