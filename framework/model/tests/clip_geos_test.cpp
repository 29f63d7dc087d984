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

// Every result contour has three or more vertices, no vertex repeating
// the one before it, and an area.
void ExpectNoDegenerateContours(const TVyClipPolygon &r)
{
    for (int32_t i = 0; i < r.Count(); ++i) {
        const TVyClipContour &c = r.Contour(i);
        const int32_t n = c.UsableCount();
        ASSERT_GE(n, 3);
        double twice = 0;
        for (int32_t k = 0; k < n; ++k) {
            const TVyPoint &a = (*c.Points)[size_t(k)];
            const TVyPoint &b = (*c.Points)[size_t((k + 1) % n)];
            EXPECT_FALSE(a == b) << "contour " << i << " vertex " << k;
            twice += (a.X - (*c.Points)[0].X) * (b.Y - (*c.Points)[0].Y) -
                     (b.X - (*c.Points)[0].X) * (a.Y - (*c.Points)[0].Y);
        }
        EXPECT_NE(twice, 0.0) << "contour " << i;
    }
}

double ClipArea(int op, const std::vector<TVyPointArray> &s, const std::vector<TVyPointArray> &c)
{
    TVyClipPolygon a, b, r;
    for (const auto &ring : s) a.Add(TVyClipContour(ring));
    for (const auto &ring : c) b.Add(TVyClipContour(ring));
    ClipPolygons(op, a, b, r);
    ExpectNoDegenerateContours(r);
    return r.Area();
}

// Where the shapes (drawn in 0..100) are placed: scale and offset.
struct Frame {
    const char *Name;
    double Scale, X0, Y0;
};
const Frame kFrames[] = {
    {"metres", 1, 0, 0},
    {"TM metres", 1, 200000, 500000},
    {"degrees", 8e-6, 127.0, 37.5},  // shapes about 0.0008 degrees wide
};

void Compare(TVyPointArray (*shape)(std::mt19937 &), unsigned seed, int rounds,
             const Frame &frame = kFrames[0])
{
    Geos geos;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> rings(1, 3);
    int compared = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<TVyPointArray> s, c;
        for (int i = rings(rng); i > 0; --i) s.push_back(shape(rng));
        for (int i = rings(rng); i > 0; --i) c.push_back(shape(rng));
        for (auto *set : {&s, &c})
            for (auto &ring : *set)
                for (TVyPoint &p : ring)
                    p = {frame.X0 + p.X * frame.Scale, frame.Y0 + p.Y * frame.Scale};
        const double unit = frame.Scale * frame.Scale;
        GEOSGeometry *gs = geos.Parity(s);
        GEOSGeometry *gc = geos.Parity(c);
        ASSERT_TRUE(gs && gc);
        for (int op = pcDiff; op <= pcUnion; ++op) {
            const double expected = geos.Area(op, gs, gc);
            if (std::isnan(expected)) continue;  // GEOS gave up on this input
            EXPECT_NEAR(ClipArea(op, s, c), expected, 1e-6 * std::max(unit, expected))
                << frame.Name << " round " << round << " op " << op;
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

TEST(ClipAgainstGeos, OffsetAndDegreeFrames)
{
    for (const Frame &f : kFrames) {
        Compare(&Star, 1200, 400, f);
        Compare(&GridBox, 77, 300, f);
    }
}

// Two triangles that differ by 1 mm at a vertex 10 km away, in TM
// coordinates: their nearly parallel edges must not be taken as one.
TEST(ClipTolerance, NearlyParallelEdgesAtMapScale)
{
    const double x = 200000, y = 500000;
    // The edges leaving the common base run 5 km up to apexes 1 mm apart.
    const TVyPointArray a = {{x, y}, {x + 10000, y}, {x + 5000, y + 5000}};
    const TVyPointArray b = {{x, y}, {x + 10000, y}, {x + 5000.001, y + 5000}};
    Geos geos;
    GEOSGeometry *ga = geos.Ring(a), *gb = geos.Ring(b);
    const double expected = geos.Area(pcDiff, gb, ga);
    geos.Destroy(ga);
    geos.Destroy(gb);
    EXPECT_NEAR(expected, 2.5, 1e-6);
    EXPECT_NEAR(ClipArea(pcDiff, {b}, {a}), 2.5, 1e-6);
    EXPECT_NEAR(ClipArea(pcDiff, {a}, {b}), 2.5, 1e-6);
    EXPECT_NEAR(ClipArea(pcXor, {a}, {b}), 5.0, 1e-6);
}

// Areas at map coordinates come out to the precision of the shape, not in
// steps set by the size of the coordinates.
TEST(ClipTolerance, SmallAreasAtMapCoordinates)
{
    const double x = 234567.891, y = 456789.123;
    for (double side : {0.01, 0.1, 1.0}) {
        const TVyPointArray sq = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        // The square the coordinates actually hold.
        const double area = ((x + side) - x) * ((y + side) - y);
        TVyClipPolygon p;
        p.Add(TVyClipContour(sq));
        EXPECT_NEAR(p.Area(), area, 1e-12 * area) << side;
        EXPECT_NEAR(ClipArea(pcInt, {sq}, {sq}), area, 1e-9 * area) << side;
    }
}

}  // namespace
