// The snap search of a mouse move on a layer of 100,014 polygons, a third
// of it shown across a 1920 x 1080 view: AccuSnap's nearest-point search
// (FindSnapPoint, aperture 8 pixels) at 1,000 cursor positions, side by
// side with GEOS doing the same from memory: an STRtree query of the
// square around the cursor over the polygons' rings, the first ring within
// the tolerance, and its nearest point (GEOSNearestPoints).
//
// What the comparison leaves out: GEOS works on geometries already in
// memory and its tree is built before timing; our search runs the view's
// pick (index slots and records read in place from the layer's files,
// which the layer keeps mapped into memory between picks, so that a
// search makes no system call; visibility and kind checks, every hit
// listed with the entity it read, which the search then uses without
// reading it again), then asks the first hit's entity its hit test again
// before the foot on the picked segment. A cursor inside a polygon but
// away from its outline is picked
// by ours (and then passed over, as it names no segment) but never queried
// further by GEOS, which sees rings only; GEOS measures a circle of the
// tolerance, ours a square (the found counts are printed). Each benchmark
// runs three times; the report gives the median, minimum and maximum time
// per search.

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchPerItemTimes.h"
#include "bench/support/BenchPolygonMap.h"
#include "framework/model/core/VyVector.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/snapping/VySnapPointSearch.h"
#include "framework/view/views/VyDrawBox.h"

namespace {
using bench::kH;
using bench::kNx;
using bench::kNy;
using bench::kW;
constexpr int kSearches = 1000;
constexpr int kAperture = 8;

struct Scene {
    QTemporaryDir dir;
    bench::TBenchGIS gis;
    std::unique_ptr<TVyDrawBox> view;
    std::unique_ptr<TVyCmdLine> cmd;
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
    bench::AddPolygonGrid(
        s.gis, s.dir, [&](const TVyPoint *pts, uint32_t) { s.rings.emplace_back(pts, pts + 5); });
    s.view = std::make_unique<TVyDrawBox>();
    // The map area is kW x kH inside the view's border and scroll bars.
    s.view->resize(QSize(kW, kH) + s.view->size() - s.view->ClientRect().size());
    s.view->SliceMilliseconds = 0;
    s.view->SetGIS(&s.gis);
    s.view->show();
    s.view->SetViewTo({kW / 3.0, kH / 3.0, 2 * kW / 3.0, 2 * kH / 3.0});
    s.view->WaitForPaint();
    s.cmd = std::make_unique<TVyCmdLine>();
    s.cmd->AddDrawBox(s.view.get());
    s.tolerance = SnapWorldRadius(*s.view, kAperture);
    std::mt19937 rng(2323);
    const TVyRect w = s.view->VisibleWindow();
    std::uniform_real_distribution<double> ux(w.X1, w.X2), uy(w.Y1, w.Y2);
    for (int i = 0; i < kSearches; ++i) s.cursors.push_back({ux(rng), uy(rng)});
}

long long oursFound = 0, geosFound = 0;

void BM_FindSnapPointNearest(benchmark::State &state)
{
    Scene &s = TheScene();
    for (auto _ : state) {
        long long found = 0;
        for (const TVyPoint &p : s.cursors) {
            s.cmd->CurrentPoint = p;
            TVyBaseLayer *layer = nullptr;
            int32_t recno = 0, vertex = -1;
            TVyPoint q, a, b;
            bool on = false;
            found += FindSnapPoint(s.cmd.get(), kAperture, osNearest, QString(), layer, recno, q,
                                   on, vertex, a, b, true)
                         ? 1
                         : 0;
        }
        oursFound = found;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSearches);
}

struct GeosQuery {
    GEOSContextHandle_t h;
    GEOSGeometry *point;
    double tolerance;
    GEOSGeometry *first;
};

void BM_GeosNearest(benchmark::State &state)
{
    Scene &s = TheScene();
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry *> geoms;
    GEOSSTRtree *tree = GEOSSTRtree_create_r(h, 10);
    for (const auto &ring : s.rings) {
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h, unsigned(ring.size()), 2);
        for (size_t i = 0; i < ring.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, unsigned(i), ring[i].X, ring[i].Y);
        GEOSGeometry *g = GEOSGeom_createLinearRing_r(h, seq);
        geoms.push_back(g);
        GEOSSTRtree_insert_r(h, tree, g, g);
    }
    GEOSGeometry *warm = GEOSGeom_createRectangle_r(h, 0, 0, 1, 1);
    GEOSSTRtree_query_r(
        h, tree, warm, [](void *, void *) {}, nullptr);
    GEOSGeom_destroy_r(h, warm);
    for (auto _ : state) {
        long long found = 0;
        for (const TVyPoint &p : s.cursors) {
            const double t = s.tolerance;
            GEOSGeometry *box = GEOSGeom_createRectangle_r(h, p.X - t, p.Y - t, p.X + t, p.Y + t);
            GEOSGeometry *pt = GEOSGeom_createPointFromXY_r(h, p.X, p.Y);
            GeosQuery q{h, pt, t, nullptr};
            GEOSSTRtree_query_r(
                h, tree, box,
                [](void *item, void *data) {
                    auto *query = static_cast<GeosQuery *>(data);
                    if (query->first) return;
                    double d = 0;
                    GEOSDistance_r(query->h, static_cast<GEOSGeometry *>(item), query->point, &d);
                    if (d <= query->tolerance) query->first = static_cast<GEOSGeometry *>(item);
                },
                &q);
            if (q.first) {
                GEOSCoordSequence *nearest = GEOSNearestPoints_r(h, q.first, pt);
                if (nearest) {
                    ++found;
                    GEOSCoordSeq_destroy_r(h, nearest);
                }
            }
            GEOSGeom_destroy_r(h, box);
            GEOSGeom_destroy_r(h, pt);
        }
        geosFound = found;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSearches);
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry *g : geoms) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}

BENCHMARK(BM_FindSnapPointNearest)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_GeosNearest)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Prepare();
    bench::TPerItemReporter reporter(kSearches);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto stats = [&](const std::string &name) { return reporter.Stats(name); };
    const auto ours = stats("BM_FindSnapPointNearest"), geos = stats("BM_GeosNearest");
    std::printf("\nTime per snap search on %d polygons (min / median / max of 3 runs, "
                "microseconds):\n",
                kNx * kNy);
    std::printf("  ours, nearest point: %.2f / %.2f / %.2f\n", ours[0], ours[1], ours[2]);
    std::printf("  GEOS, nearest point: %.2f / %.2f / %.2f\n", geos[0], geos[1], geos[2]);
    if (geos[1] > 0) std::printf("  ratio ours / GEOS (medians): %.2f\n", ours[1] / geos[1]);
    std::printf("  found over %d searches: ours %lld, GEOS %lld\n", kSearches, oursFound,
                geosFound);
    std::fflush(stdout);
    TheScene().cmd.reset();
    TheScene().view.reset();
    benchmark::Shutdown();
}
