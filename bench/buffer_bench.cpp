// Rounded buffers of 10,000 random polylines (6 vertices, TM coordinates,
// distance 10, 41 points per half circle) side by side with GEOS's
// buffer (round caps and joins, 20 segments per quarter circle: the same
// 40 per half circle) of the same lines. Prints both times, the ratio and
// the total areas, so that speed is compared at equal area.

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/spatial/VyBuffer.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
// Number of polylines; it also scales the items-per-second rate and the printed count.
constexpr int kLines = 10000;
constexpr int kPoints = 6;
constexpr double kDistance = 10;

std::vector<std::unique_ptr<TVyPolyLine>> &Lines()
{
    // Built once, on the first call, into a function-local static; main calls Lines before any
    // benchmark so generation is never timed, and both benchmarks buffer these same objects.
    static std::vector<std::unique_ptr<TVyPolyLine>> lines = [] {
        std::vector<std::unique_ptr<TVyPolyLine>> v;
        // A fixed seed gives the same lines on every run; each line starts inside 180000 to 220000
        // on both axes and each later vertex moves up to 50 per axis, so a line spans at most 5 ×
        // 50 = 250.
        std::mt19937 rng(4242);
        std::uniform_real_distribution<double> coord(180000.0, 220000.0), step(-50.0, 50.0);
        for (int r = 0; r < kLines; ++r) {
            auto line = std::make_unique<TVyPolyLine>(kPoints, true);
            double x = coord(rng), y = coord(rng);
            for (int i = 0; i < kPoints; ++i) {
                line->Points().AddPoint({x, y});
                x += step(rng);
                y += step(rng);
            }
            v.push_back(std::move(line));
        }
        return v;
    }();
    return lines;
}

// Totals from the last timed iteration of each benchmark, kept for main's area comparison.
double oursArea = 0, geosArea = 0;

void BM_VyBuffer(benchmark::State &state)
{
    for (auto _ : state) {
        double area = 0;
        // Summing each polygon's area keeps the buffer in use and gives the total set against
        // GEOS's.
        for (auto &line : Lines()) area += CreateBufferPolygon(*line, 41, kDistance, true)->Area();
        oursArea = area;
        benchmark::DoNotOptimize(area);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_GeosBuffer(benchmark::State &state)
{
    // One reentrant GEOS context serves the whole run; the lines become GEOS line strings before
    // the timed loop, so only buffering and area are measured.
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry *> geoms;
    for (auto &line : Lines()) {
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h, kPoints, 2);
        for (int i = 0; i < kPoints; ++i)
            GEOSCoordSeq_setXY_r(h, seq, unsigned(i), line->Points()[i].X, line->Points()[i].Y);
        geoms.push_back(GEOSGeom_createLineString_r(h, seq));
    }
    for (auto _ : state) {
        double area = 0;
        for (GEOSGeometry *g : geoms) {
            // 20 segments per quarter circle with GEOS's default round caps and joins; each result
            // is destroyed right after its area is read, so memory stays flat across iterations.
            GEOSGeometry *b = GEOSBuffer_r(h, g, kDistance, 20);
            double a = 0;
            GEOSArea_r(h, b, &a);
            area += a;
            GEOSGeom_destroy_r(h, b);
        }
        geosArea = area;
        benchmark::DoNotOptimize(area);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    // The input geometries are destroyed while the context is still alive, and only then is the
    // context finished.
    for (GEOSGeometry *g : geoms) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}

BENCHMARK(BM_VyBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GeosBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    Lines();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, peer = 0;
    for (const auto &[name, secs] : reporter.seconds) {
        // Matched by prefix, since the reported name carries the MinTime option after the function
        // name.
        if (name.rfind("BM_VyBuffer", 0) == 0) ours = secs;
        if (name.rfind("BM_GeosBuffer", 0) == 0) peer = secs;
    }
    // Printed only when both benchmarks ran; the area difference is relative to GEOS, so 1010
    // against 1000 prints 1.0000 %.
    if (ours > 0 && peer > 0)
        std::printf("\n%d polyline buffers: ours %.3f s, GEOS %.3f s, ratio %.2f (ours / GEOS); "
                    "total area ours %.1f, GEOS %.1f (%.4f %%)\n",
                    kLines, ours, peer, ours / peer, oursArea, geosArea,
                    100 * (oursArea - geosArea) / geosArea);
    benchmark::Shutdown();
}
