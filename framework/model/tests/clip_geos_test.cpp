// Result areas of the polygon clipper against GEOS on random inputs: star
// shapes with free coordinates, and grid rectangles full of collinear
// edges, shared edges and shared vertices. Several contours per side are
// combined by parity, which GEOS gets as the symmetric difference of the
// ring polygons.
#include "framework/model/spatial/VyClipPolygon.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>

namespace {

void GeosMessage(const char *, void *) {}

class Geos {
public:
    Geos() : h_(GEOS_init_r())
    {
        GEOSContext_setNoticeMessageHandler_r(h_, GeosMessage, nullptr);
        GEOSContext_setErrorMessageHandler_r(h_, GeosMessage, nullptr);
    }
    ~Geos() { GEOS_finish_r(h_); }
    GEOSContextHandle_t h() const { return h_; }

    GEOSGeometry *Ring(const TVyPointArray &pts)
    {
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h_, unsigned(pts.size() + 1), 2);
        for (size_t i = 0; i <= pts.size(); ++i) {
            const TVyPoint &p = pts[i % pts.size()];
            GEOSCoordSeq_setXY_r(h_, seq, unsigned(i), p.X, p.Y);
        }
        return GEOSGeom_createPolygon_r(h_, GEOSGeom_createLinearRing_r(h_, seq), nullptr, 0);
    }

    // The parity region of the rings.
    GEOSGeometry *Parity(const std::vector<TVyPointArray> &rings)
    {
        GEOSGeometry *acc = GEOSGeom_createEmptyPolygon_r(h_);
        for (const auto &r : rings) {
            GEOSGeometry *g = Ring(r);
            GEOSGeometry *next = GEOSSymDifference_r(h_, acc, g);
            GEOSGeom_destroy_r(h_, g);
            GEOSGeom_destroy_r(h_, acc);
            acc = next;
        }
        return acc;
    }

    double Area(int op, GEOSGeometry *a, GEOSGeometry *b)
    {
        GEOSGeometry *r = nullptr;
        switch (op) {
        case pcDiff: r = GEOSDifference_r(h_, a, b); break;
        case pcInt: r = GEOSIntersection_r(h_, a, b); break;
        case pcXor: r = GEOSSymDifference_r(h_, a, b); break;
        default: r = GEOSUnion_r(h_, a, b); break;
        }
        double area = NAN;
        if (r) GEOSArea_r(h_, r, &area);
        GEOSGeom_destroy_r(h_, r);
        return area;
    }

    void Destroy(GEOSGeometry *g) { GEOSGeom_destroy_r(h_, g); }

private:
    GEOSContextHandle_t h_;
};

TVyPointArray Star(std::mt19937 &rng)
{
    std::uniform_real_distribution<double> centre(0, 100), radius(5, 40), unit(0, 1);
    std::uniform_int_distribution<int> count(3, 12);
    const double cx = centre(rng), cy = centre(rng);
    const int n = count(rng);
    // Jittered even angles keep every gap under half a turn: a simple ring.
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back((i + 0.4 * unit(rng)) / n * 2 * M_PI);
    TVyPointArray pts;
    for (double a : angles) {
        const double r = radius(rng);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

TVyPointArray GridBox(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> corner(0, 8), size(1, 5);
    const double x = corner(rng), y = corner(rng);
    const double w = size(rng), h = size(rng);
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

double ClipArea(int op, const std::vector<TVyPointArray> &s, const std::vector<TVyPointArray> &c)
{
    TVyClipPolygon a, b, r;
    for (const auto &ring : s) a.Add(TVyClipContour(ring));
    for (const auto &ring : c) b.Add(TVyClipContour(ring));
    ClipPolygons(op, a, b, r);
    return r.Area();
}

void Compare(TVyPointArray (*shape)(std::mt19937 &), unsigned seed, int rounds)
{
    Geos geos;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> rings(1, 3);
    int compared = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<TVyPointArray> s, c;
        for (int i = rings(rng); i > 0; --i) s.push_back(shape(rng));
        for (int i = rings(rng); i > 0; --i) c.push_back(shape(rng));
        GEOSGeometry *gs = geos.Parity(s);
        GEOSGeometry *gc = geos.Parity(c);
        ASSERT_TRUE(gs && gc);
        for (int op = pcDiff; op <= pcUnion; ++op) {
            const double expected = geos.Area(op, gs, gc);
            if (std::isnan(expected)) continue;  // GEOS gave up on this input
            EXPECT_NEAR(ClipArea(op, s, c), expected, 1e-6 * std::max(1.0, expected))
                << "round " << round << " op " << op;
            ++compared;
        }
        geos.Destroy(gs);
        geos.Destroy(gc);
    }
    EXPECT_GT(compared, rounds * 3);
}

TEST(ClipAgainstGeos, RandomStarShapes)
{
    Compare(&Star, 20261214, 300);
}

TEST(ClipAgainstGeos, GridRectanglesWithSharedEdges)
{
    Compare(&GridBox, 7, 500);
}

}  // namespace
