// Cadastral overlay of 10,000 generated parcels (jittered quadrilaterals
// on a grid, TM coordinates) against one river zone (a winding band of
// 800 vertices) side by side with GEOS: for every parcel whose box meets
// the zone's box, ours tests "meets" (outlines cross or one holds the
// other), cuts the zone down to a box a little larger than the parcel,
// intersects the parcel with that, assembles the parts into one polygon and
// takes its area and the parcel's, as the overlay does per parcel; GEOS does the same with a prepared zone (intersects),
// GEOSIntersection and GEOSArea. Prints both times, the ratio and both
// totals, so that speed is compared at equal areas.

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/spatial/VyBoxClip.h"
#include "framework/model/spatial/VyPolygonClip.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int kSide = 100;  // 100 x 100 parcels
constexpr double kCell = 40.0;
constexpr double kX0 = 200000.0, kY0 = 450000.0;

std::unique_ptr<TVyPolygon> Polygon(const std::vector<TVyPoint> &ring)
{
    auto p = std::make_unique<TVyPolygon>(int(ring.size()), true);
    for (const TVyPoint &q : ring) p->Points().AddPoint(q);
    p->UpdateExtension();
    return p;
}

std::vector<std::unique_ptr<TVyPolygon>> &Parcels()
{
    static std::vector<std::unique_ptr<TVyPolygon>> parcels = [] {
        std::vector<std::unique_ptr<TVyPolygon>> v;
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> jitter(-6.0, 6.0);
        // Shared corners keep neighbours gap-free, as a cadastre is.
        std::vector<TVyPoint> corner((kSide + 1) * (kSide + 1));
        for (int j = 0; j <= kSide; ++j)
            for (int i = 0; i <= kSide; ++i)
                corner[j * (kSide + 1) + i] = {kX0 + i * kCell + jitter(rng),
                                               kY0 + j * kCell + jitter(rng)};
        auto at = [&](int i, int j) { return corner[j * (kSide + 1) + i]; };
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
                v.push_back(Polygon({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
        return v;
    }();
    return parcels;
}

// A band 600 m wide winding across the grid from west to east.
std::unique_ptr<TVyPolygon> &Zone()
{
    static std::unique_ptr<TVyPolygon> zone = [] {
        const int n = 400;
        std::vector<TVyPoint> top, bottom;
        for (int k = 0; k < n; ++k) {
            const double x = kX0 - 100 + (kSide * kCell + 200) * k / (n - 1);
            const double y =
                kY0 + kSide * kCell / 2 + 900 * std::sin(k * 0.04) + 120 * std::sin(k * 0.31);
            top.push_back({x, y + 300});
            bottom.push_back({x, y - 300});
        }
        std::vector<TVyPoint> ring(top.begin(), top.end());
        ring.insert(ring.end(), bottom.rbegin(), bottom.rend());
        return Polygon(ring);
    }();
    return zone;
}

bool BoxesMeet(const TVyRect &a, const TVyRect &b)
{
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

double oursWhole = 0, oursPart = 0, geosWhole = 0, geosPart = 0;
int oursCount = 0, geosCount = 0;

void BM_VyOverlay(benchmark::State &state)
{
    TVyPolygon &zone = *Zone();
    const TVyPointArray ring = zone.DrawPoints().ToArray();
    for (auto _ : state) {
        double whole = 0, part = 0;
        int count = 0;
        for (auto &parcel : Parcels()) {
            if (!BoxesMeet(parcel->Extent(), zone.Extent())) continue;
            if (!zone.Intersects(*parcel, true)) continue;
            // The zone's part in a box a little larger than the parcel.
            const TVyRect e = parcel->Extent();
            const double m = 0.01 * std::max(e.X2 - e.X1, e.Y2 - e.Y1) + 0.01;
            auto window = Polygon(ClipRingToBox(ring, {e.X1 - m, e.Y1 - m, e.X2 + m, e.Y2 + m}));
            std::vector<std::unique_ptr<TVyEntity>> parts;
            PolygonClip(pcInt, {parcel.get()}, {window.get()}, parts);
            TVyPolygon inside(4, true);
            std::vector<int32_t> starts;
            for (auto &p : parts) {
                starts.push_back(inside.Points().Count());
                for (int32_t i = 0; i < p->Points().Count(); ++i)
                    inside.Points().AddPoint(p->Points()[i]);
            }
            if (starts.size() >= 2)
                for (int32_t s : starts) inside.Points().Parts().Add(s);
            whole += parcel->Area();
            part += inside.Area();
            ++count;
        }
        oursWhole = whole;
        oursPart = part;
        oursCount = count;
        benchmark::DoNotOptimize(part);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

GEOSGeometry *GeosPolygon(GEOSContextHandle_t h, const TVyPolygon &p)
{
    const TVyVector &v = p.Points();
    const int n = v.Count();
    GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h, unsigned(n + 1), 2);
    for (int i = 0; i <= n; ++i) GEOSCoordSeq_setXY_r(h, seq, unsigned(i), v[i % n].X, v[i % n].Y);
    return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
}

void BM_GeosOverlay(benchmark::State &state)
{
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry *> parcels;
    for (auto &p : Parcels()) parcels.push_back(GeosPolygon(h, *p));
    GEOSGeometry *zone = GeosPolygon(h, *Zone());
    for (auto _ : state) {
        const GEOSPreparedGeometry *prepared = GEOSPrepare_r(h, zone);
        double whole = 0, part = 0;
        int count = 0;
        for (GEOSGeometry *p : parcels) {
            if (GEOSPreparedIntersects_r(h, prepared, p) != 1) continue;
            GEOSGeometry *inside = GEOSIntersection_r(h, p, zone);
            double a = 0, b = 0;
            GEOSArea_r(h, p, &a);
            GEOSArea_r(h, inside, &b);
            GEOSGeom_destroy_r(h, inside);
            whole += a;
            part += b;
            ++count;
        }
        GEOSPreparedGeom_destroy_r(h, prepared);
        geosWhole = whole;
        geosPart = part;
        geosCount = count;
        benchmark::DoNotOptimize(part);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    for (GEOSGeometry *g : parcels) GEOSGeom_destroy_r(h, g);
    GEOSGeom_destroy_r(h, zone);
    GEOS_finish_r(h);
}

BENCHMARK(BM_VyOverlay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GeosOverlay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    InstallPolygonClipper();
    Parcels();
    Zone();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, peer = 0;
    for (const auto &[name, secs] : reporter.seconds) {
        if (name.rfind("BM_VyOverlay", 0) == 0) ours = secs;
        if (name.rfind("BM_GeosOverlay", 0) == 0) peer = secs;
    }
    if (ours > 0 && peer > 0)
        std::printf(
            "\n%d parcels against one zone: ours %.4f s, GEOS %.4f s, ratio %.2f (ours / GEOS); "
            "parcels met ours %d, GEOS %d; inside ours %.3f, GEOS %.3f (%.2e rel); "
            "whole ours %.3f, GEOS %.3f\n",
            kSide * kSide, ours, peer, ours / peer, oursCount, geosCount, oursPart, geosPart,
            (oursPart - geosPart) / geosPart, oursWhole, geosWhole);
    benchmark::Shutdown();
}
