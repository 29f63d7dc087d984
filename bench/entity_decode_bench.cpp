// Decoding 1,000,000 polyline records from a buffer (kind byte + entity
// record, as memory layers and the clipboard hold them) into one reusable
// entity, side by side with shapelib reading the same geometry from a
// shapefile. Prints both times and their ratio.

#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <QTemporaryDir>

#include <cstdio>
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
    const std::string base = Data().shpBase;
    for (auto _ : state) {
        SHPHandle shp = SHPOpen(base.c_str(), "rb");
        double sum = 0;
        for (int r = 0; r < kRecords; ++r) {
            SHPObject *obj = SHPReadObject(shp, r);
            sum += obj->padfX[obj->nVertices - 1];
            SHPDestroyObject(obj);
        }
        SHPClose(shp);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_VyPolylineRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShapelibArcs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's real time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Data();  // build the buffer and the shapefile before timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, peer = 0;
    for (const auto &[name, secs] : reporter.seconds) {
        if (name.rfind("BM_VyPolylineRecords", 0) == 0) ours = secs;
        if (name.rfind("BM_ShapelibArcs", 0) == 0) peer = secs;
    }
    if (ours > 0 && peer > 0)
        std::printf("\n%d polyline records: entity records %.3f s, shapelib %.3f s, ratio %.2f "
                    "(entity / shapelib)\n",
                    kRecords, ours, peer, ours / peer);
    benchmark::Shutdown();
    return 0;
}
