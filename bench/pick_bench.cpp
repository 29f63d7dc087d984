// Picking under the cursor on a layer of 100,014 polygons, a third of it
// shown across a 1920 x 1080 view: the view's pick (aperture 8 pixels, first hit, then
// every hit into a list) at 1,000 cursor positions, side by side with GEOS
// doing the same search from memory: an STRtree query of the square
// around the cursor, then the distance from the cursor to each candidate
// polygon (inside counts as 0), kept when within the tolerance.
//
// What the comparison leaves out: GEOS works on geometries already in
// memory and its tree is built before timing; our pick searches the
// layer's R-tree and reads each candidate's index slot and entity record
// in place from the layer's files, which the layer keeps mapped into
// memory between picks (a pick makes no system call); it checks the
// visibility, layer switches and kinds, and converts the aperture through
// the grapher. The two do not count the same hits:
// GEOS keeps every polygon within the tolerance's circle, our pick also
// asks the polygon's extent, grown by half the aperture, to hold the
// cursor (the hit counts are printed). Each benchmark runs three times; the
// report gives the median, minimum and maximum time per pick.

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchPerItemTimes.h"
#include "bench/support/BenchPolygonMap.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/view/views/VyDrawBox.h"

namespace {
using namespace bench;
constexpr int kPicks = 1000;
constexpr int kAperture = 8;

struct Scene {
    QTemporaryDir dir;
    TBenchGIS gis;
    std::unique_ptr<TVyDrawBox> view;
    std::vector<std::vector<TVyPoint>> rings;
    std::vector<TVyPoint> cursors;
    double tolerance = 0;
};

Scene &TheScene()
{
    static Scene s;
    return s;
}

void Prepare()
{
    Scene &s = TheScene();
    AddPolygonGrid(s.gis, s.dir,
                   [&](const TVyPoint *pts, uint32_t) { s.rings.emplace_back(pts, pts + 5); });
    s.view = std::make_unique<TVyDrawBox>();
    // The map area is kW x kH inside the view's border and scroll bars.
    s.view->resize(QSize(kW, kH) + s.view->size() - s.view->ClientRect().size());
    s.view->SliceMilliseconds = 0;
    s.view->SetGIS(&s.gis);
    s.view->show();
    // A third of the layer across: the polygons are large enough to be
    // drawn (and so picked) at this scale.
    s.view->SetViewTo({kW / 3.0, kH / 3.0, 2 * kW / 3.0, 2 * kH / 3.0});
    s.view->WaitForPaint();
    TVyGrapher &g = s.view->Grapher();
    const int half = kAperture / 2;
    s.tolerance =
        std::max(std::abs(g.ScreenDistToWorldX(half)), std::abs(g.ScreenDistToWorldY(half))) *
        std::sqrt(2.0);
    std::mt19937 rng(2323);
    const TVyRect w = s.view->VisibleWindow();
    std::uniform_real_distribution<double> ux(w.X1, w.X2), uy(w.Y1, w.Y2);
    for (int i = 0; i < kPicks; ++i) s.cursors.push_back({ux(rng), uy(rng)});
}

long long oursHits = 0, geosHits = 0;

void BM_ViewPickFirst(benchmark::State &state)
{
    Scene &s = TheScene();
    for (auto _ : state) {
        long long hits = 0;
        for (const TVyPoint &p : s.cursors) {
            TVyBaseLayer *layer = nullptr;
            int32_t recno = 0;
            int code = 0;
            hits += s.view->PickEntity(kAperture, QString(), p.X, p.Y, layer, recno, code) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kPicks);
}

void BM_ViewPickAllHits(benchmark::State &state)
{
    Scene &s = TheScene();
    TVyHitList list;
    for (auto _ : state) {
        long long hits = 0;
        for (const TVyPoint &p : s.cursors) {
            TVyBaseLayer *layer = nullptr;
            int32_t recno = 0;
            int code = 0;
            list.clear();
            s.view->PickEntity(kAperture, QString(), p.X, p.Y, layer, recno, code, &list);
            hits += (long long)list.size();
        }
        oursHits = hits;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kPicks);
}

struct GeosQuery {
    GEOSContextHandle_t h;
    GEOSGeometry *point;
    double tolerance;
    long long hits;
};

void BM_GeosPickAllHits(benchmark::State &state)
{
    Scene &s = TheScene();
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry *> geoms;
    GEOSSTRtree *tree = GEOSSTRtree_create_r(h, 10);
    for (const auto &ring : s.rings) {
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h, unsigned(ring.size()), 2);
        for (size_t i = 0; i < ring.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, unsigned(i), ring[i].X, ring[i].Y);
        GEOSGeometry *g =
            GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        geoms.push_back(g);
        GEOSSTRtree_insert_r(h, tree, g, g);
    }
    // The tree is built by its first query, before the timing.
    GEOSGeometry *warm = GEOSGeom_createRectangle_r(h, 0, 0, 1, 1);
    GEOSSTRtree_query_r(
        h, tree, warm, [](void *, void *) {}, nullptr);
    GEOSGeom_destroy_r(h, warm);
    for (auto _ : state) {
        long long hits = 0;
        for (const TVyPoint &p : s.cursors) {
            const double t = s.tolerance;
            GEOSGeometry *box = GEOSGeom_createRectangle_r(h, p.X - t, p.Y - t, p.X + t, p.Y + t);
            GEOSGeometry *pt = GEOSGeom_createPointFromXY_r(h, p.X, p.Y);
            GeosQuery q{h, pt, t, 0};
            GEOSSTRtree_query_r(
                h, tree, box,
                [](void *item, void *data) {
                    auto *query = static_cast<GeosQuery *>(data);
                    double d = 0;
                    GEOSDistance_r(query->h, static_cast<GEOSGeometry *>(item), query->point, &d);
                    if (d <= query->tolerance) ++query->hits;
                },
                &q);
            hits += q.hits;
            GEOSGeom_destroy_r(h, box);
            GEOSGeom_destroy_r(h, pt);
        }
        geosHits = hits;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kPicks);
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry *g : geoms) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}

BENCHMARK(BM_ViewPickFirst)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);
BENCHMARK(BM_ViewPickAllHits)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_GeosPickAllHits)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Prepare();
    bench::TPerItemReporter reporter(kPicks);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto stats = [&](const std::string &name) { return reporter.Stats(name); };
    const auto first = stats("BM_ViewPickFirst"), all = stats("BM_ViewPickAllHits"),
               geos = stats("BM_GeosPickAllHits");
    std::printf("\nTime per pick on %d polygons (min / median / max of 3 runs, microseconds):\n",
                kNx * kNy);
    std::printf("  ours, first hit:   %.2f / %.2f / %.2f\n", first[0], first[1], first[2]);
    std::printf("  ours, every hit:   %.2f / %.2f / %.2f\n", all[0], all[1], all[2]);
    std::printf("  GEOS, every hit:   %.2f / %.2f / %.2f\n", geos[0], geos[1], geos[2]);
    if (geos[1] > 0)
        std::printf("  ratio ours / GEOS (every hit, medians): %.2f\n", all[1] / geos[1]);
    std::printf("  hits over %d picks: ours %lld, GEOS %lld\n", kPicks, oursHits, geosHits);
    std::fflush(stdout);
    // The view goes before the application does.
    TheScene().view.reset();
    benchmark::Shutdown();
}
