/*
 * Exercises SpatialRelation and IsWithin across numeric relation codes for points, polylines,
 * polygons and rectangles. Small factories build closed boxes and open polylines, and Check runs a
 * table of cases, reporting each mismatch by name and code. Relations between two areas depend on
 * a process-wide intersection-area function. Tests either clear it and expect EVyError, install
 * the extent-based box function through the WithClipper fixture, or install the real clipper and
 * compare against a reference built from its common area and a brute-force outline test. Each test
 * that installs a function clears it again, so the setting does not carry into later tests.
 */
#include "framework/model/entities/VyEntity.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/spatial/VyPolygonClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {
// Builds a box polygon of five points, closing the ring by repeating the first corner; for x1 < x2
// and y1 < y2 the corners run counter-clockwise.
std::unique_ptr<TVyPolygon> Box(double x1, double y1, double x2, double y2)
{
    auto e = std::make_unique<TVyPolygon>(2, true);
    e->Points().AddPoints({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    return e;
}

// Builds an open polyline through the given points in their order.
std::unique_ptr<TVyPolyLine> Line(const TVyPointArray &pts)
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoints(pts);
    return e;
}

// A single-point entity (a polyline of one point stands for the point kind
// until that kind exists).
std::unique_ptr<TVyPolyLine> Dot(double x, double y)
{
    return Line({{x, y}});
}

// Stand-in for the polygon clipper in these tests: the area common to the
// extents, exact for axis-parallel boxes.
double BoxIntersectionArea(const TVyEntity &a, const TVyEntity &b)
{
    // Overlap of the two extent rectangles: Box(0,0,1,1) against Box(0,0,10,10) gives 0..1 by
    // 0..1, area 1. The max with 0 turns an empty overlap, where X2 < X1 or Y2 < Y1, into area 0
    // instead of a negative product.
    const TVyRect r = IntersectRect2D(a.Extent(), b.Extent());
    return std::max(0.0, r.X2 - r.X1) * std::max(0.0, r.Y2 - r.Y1);
}

// Installs the box-area function before each test and clears it afterwards.
class WithClipper : public ::testing::Test {
protected:
    void SetUp() override { SetIntersectionAreaFunction(&BoxIntersectionArea); }
    void TearDown() override { SetIntersectionAreaFunction(nullptr); }
};

// One table row: a->SpatialRelation(*b, code) must equal expected. The raw pointers borrow
// entities owned by the test's unique_ptrs, which must outlive the Check call.
struct Case {
    const char *name;
    TVyEntity *a;
    TVyEntity *b;
    int code;
    bool expected;
};

// EXPECT rather than ASSERT lets every row run, so one call reports all failing rows.
void Check(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(c.a->SpatialRelation(*c.b, c.code), c.expected) << c.name << " code " << c.code;
}
}  // namespace

// The test installs no intersection-area function, so every answer here must come from point,
// vertex, first-point or centroid tests. For across, the first point (-5,5) lies outside the
// square, but the centroid of (-5,5)-(15,5) is (5,5), inside. Codes 17 and -1 are expected to give
// false rather than throw.
TEST(EntityRelations, PointsAndAreasWithoutTheClipper)
{
    auto square = Box(0, 0, 10, 10);
    auto inside = Dot(3, 4), outside = Dot(30, 4), same = Dot(3, 4);
    auto across = Line({{-5, 5}, {15, 5}});
    Check({
        {"point in square", inside.get(), square.get(), 0, true},
        {"point in square", inside.get(), square.get(), 1, true},
        {"square contains point", square.get(), inside.get(), 2, true},
        {"square contains point", square.get(), inside.get(), 3, true},
        {"point outside", outside.get(), square.get(), 1, false},
        {"square without the point", square.get(), outside.get(), 3, false},
        {"equal points", inside.get(), same.get(), 1, true},
        {"different points", inside.get(), outside.get(), 0, false},
        {"first point in square", inside.get(), square.get(), 14, true},
        {"first point outside", across.get(), square.get(), 14, false},
        {"centroid inside", across.get(), square.get(), 15, true},
        {"code 17", inside.get(), square.get(), 17, false},
        {"negative code", inside.get(), square.get(), -1, false},
    });
}

// A line against an area: a vertex inside and no crossing of the outline.
TEST(EntityRelations, LinesAgainstAnArea)
{
    // within has both vertices inside and never reaches the outline. crossing leaves through
    // (10,5). touching starts on the right edge, so code 0 accepts it while code 1 does not.
    auto square = Box(0, 0, 10, 10);
    auto within = Line({{2, 2}, {8, 8}});
    auto crossing = Line({{5, 5}, {15, 5}});
    auto touching = Line({{10, 5}, {15, 5}});
    auto disjoint = Line({{20, 20}, {30, 30}});
    // around runs one unit outside three sides: no vertex lies inside and it never meets the
    // outline, so even code 0 is false.
    auto around = Line({{-1, -1}, {11, -1}, {11, 11}});
    // Code 10 is true only where the line meets the outline, which is why within gives false for
    // it. Code 7 compares extents: crossing's box 5..15 by 5..5 overlaps the square's, disjoint's
    // 20..30 does not.
    Check({
        {"within", within.get(), square.get(), 1, true},
        {"within", within.get(), square.get(), 0, true},
        {"crossing", crossing.get(), square.get(), 1, false},
        {"crossing", crossing.get(), square.get(), 0, true},
        {"touching end", touching.get(), square.get(), 1, false},
        {"touching end", touching.get(), square.get(), 0, true},
        {"disjoint", disjoint.get(), square.get(), 0, false},
        {"around", around.get(), square.get(), 0, false},
        {"crossing intersects", crossing.get(), square.get(), 10, true},
        {"disjoint intersects", disjoint.get(), square.get(), 10, false},
        {"square contains line", square.get(), within.get(), 3, true},
        {"square contains line (4)", within.get(), square.get(), 4, true},
        {"line inside crosses nothing (10)", within.get(), square.get(), 10, false},
        {"boxes overlap", crossing.get(), square.get(), 7, true},
        {"boxes apart", disjoint.get(), square.get(), 7, false},
    });
}

TEST(EntityRelations, VerticesSegmentsAndIdentity)
{
    auto a = Line({{0, 0}, {5, 5}, {10, 0}});
    auto b = Line({{10, 0}, {5, 5}, {5, 9}});  // shares segment (5,5)-(10,0) reversed
    auto c = Line({{0, 1}, {5, 6}});
    auto a2 = Line({{0, 0}, {5, 5}, {10, 0}});
    // across at y = 2 crosses a's first segment at (2,2) and its second at (8,2).
    auto across = Line({{0, 2}, {10, 2}});
    auto far = Line({{0, 20}, {10, 20}});
    // touch begins at a's middle vertex (5,5), so the lines meet only at that point.
    auto touch = Line({{5, 5}, {5, 20}});
    Check({
        {"shared vertex", a.get(), b.get(), 8, true},
        {"no shared vertex", a.get(), c.get(), 8, false},
        {"shared reversed segment", a.get(), b.get(), 9, true},
        {"no shared segment", a.get(), c.get(), 9, false},
        {"identical", a.get(), a2.get(), 16, true},
        {"not identical", a.get(), b.get(), 16, false},
        {"vertex or intersection", a.get(), b.get(), 11, true},
        {"crossing lines", a.get(), across.get(), 12, true},
        {"lines apart", a.get(), far.get(), 12, false},
        {"end touching a line", a.get(), touch.get(), 12, true},
    });
    // A pending matrix counts: moved onto c, a's first segment is c's.
    auto moved = Line({{0, 0}, {5, 5}});
    // Translating by (0,1) maps (0,0)-(5,5) onto (0,1)-(5,6), exactly c's only segment.
    moved->Translate(0, 1);
    EXPECT_TRUE(moved->SpatialRelation(*c, 9));
    EXPECT_FALSE(moved->SpatialRelation(*c, 16));  // stored points differ
}

TEST(EntityRelations, TwoAreasNeedThePolygonClipper)
{
    // Clears the function explicitly so the outcome does not depend on earlier tests. Every listed
    // code compares two areas; ADD_FAILURE fires only if the call returns instead of throwing.
    SetIntersectionAreaFunction(nullptr);
    auto a = Box(0, 0, 1, 1), b = Box(0, 0, 10, 10);
    for (int code : {0, 1, 2, 3, 5, 6, 12}) {
        try {
            a->SpatialRelation(*b, code);
            ADD_FAILURE() << "code " << code << " answered without the clipper";
        } catch (const EVyError &e) {
            // The message text must be SRelationNotAvailable, not just any EVyError.
            EXPECT_STREQ(e.what(), SRelationNotAvailable);
        }
    }
    // Relations that never compare two areas still answer.
    EXPECT_TRUE(a->SpatialRelation(*b, 7));
    // The two boxes share the vertex (0,0).
    EXPECT_TRUE(a->SpatialRelation(*b, 8));
    // a's edges along x = 0 and y = 0 lie on b's outline, so the outlines meet.
    EXPECT_TRUE(a->SpatialRelation(*b, 10));
}

// crossing overlaps big in 8..10 by 8..10, a common area of 4, so code 0 holds but 1 does not.
// Code 12 is false because the areas overlap rather than only touch. touching shares the edge x =
// 10 with no common area, so it touches, shares vertices (10,0) and (10,10), and shares a segment.
// nested sits inside big with no contact, so 5 and 6 hold and 10 is false.
TEST_F(WithClipper, NestedTouchingCrossingAndDisjointAreas)
{
    auto big = Box(0, 0, 10, 10);
    auto nested = Box(2, 2, 4, 4);
    auto crossing = Box(8, 8, 12, 12);
    auto touching = Box(10, 0, 12, 10);
    auto disjoint = Box(20, 20, 22, 22);
    Check({
        {"nested within", nested.get(), big.get(), 1, true},
        {"nested partly", nested.get(), big.get(), 0, true},
        {"big contains nested", big.get(), nested.get(), 3, true},
        {"nested inside, no touch", nested.get(), big.get(), 5, true},
        {"big contains, no touch", big.get(), nested.get(), 6, true},
        {"nested intersects with containment", nested.get(), big.get(), 4, true},
        {"nested boundaries apart", nested.get(), big.get(), 10, false},
        {"crossing partly", crossing.get(), big.get(), 0, true},
        {"crossing not entirely", crossing.get(), big.get(), 1, false},
        {"crossing boundaries", crossing.get(), big.get(), 10, true},
        {"crossing areas overlap: not cross-or-touch", crossing.get(), big.get(), 12, false},
        {"touching not within", touching.get(), big.get(), 0, false},
        {"touching touches", touching.get(), big.get(), 12, true},
        {"touching shares vertices", touching.get(), big.get(), 8, true},
        {"touching shares a segment", touching.get(), big.get(), 9, true},
        {"disjoint", disjoint.get(), big.get(), 0, false},
        {"disjoint", disjoint.get(), big.get(), 12, false},
        {"disjoint", disjoint.get(), big.get(), 4, false},
    });
}

TEST_F(WithClipper, EntirelyWithinComparesWholeAreaUnits)
{
    // Area 10.9, of which 10.2 lies in the other: 10 >= 10 counts.
    auto a = Box(0, 0, 10.9, 1);
    auto b = Box(0.7, -1, 20, 2);
    // IsWithin(…, true) compares truncated whole units of area: trunc(10.9) and trunc(10.2) are
    // both 10.
    EXPECT_TRUE(a->IsWithin(*b, true));
    // A shape below one unit of area that does not touch the other is not
    // within it (both truncated areas are 0).
    auto tiny = Box(50, 50, 50.5, 50.5);
    // tiny covers 0.25 units and has no common area with b; a zero common area is never counted as
    // within, with or without the whole-unit comparison.
    EXPECT_FALSE(tiny->IsWithin(*b, true));
    // Code 1 is expected to agree with IsWithin(…, true).
    EXPECT_FALSE(tiny->SpatialRelation(*b, 1));
    EXPECT_FALSE(tiny->IsWithin(*b, false));
    // ... while one that lies in it still is.
    auto tinyInside = Box(1, 0, 1.5, 0.5);
    // tinyInside (1..1.5 by 0..0.5) lies wholly in b, so its common area 0.25 is positive and both
    // truncated areas are 0.
    EXPECT_TRUE(tinyInside->IsWithin(*b, true));
}

// Rectangles are defined by two points: they compare their outlines by the
// vertex test, without the clipper.
TEST(EntityRelations, RectanglesCompareTheirOutlines)
{
    // Clears the function, so these passes show that the rectangle answers without any clipper.
    SetIntersectionAreaFunction(nullptr);
    TVyRectangle r({2, 2}, {4, 4});
    TVyRectangle apart({20, 2}, {24, 4});
    auto big = Box(0, 0, 10, 10);
    // r spans 2..4 in both axes inside the square: within (1) and, asked from the square, contains
    // (3).
    EXPECT_TRUE(r.SpatialRelation(*big, 1));
    EXPECT_TRUE(big->SpatialRelation(r, 3));
    EXPECT_FALSE(apart.SpatialRelation(*big, 0));
    TVyRectangle turned({-1, 4}, {11, 6});
    turned.SetRotangle(0.5);  // pokes out of the square
    EXPECT_FALSE(turned.SpatialRelation(*big, 1));
    EXPECT_TRUE(turned.SpatialRelation(*big, 0));
}

// Parcels of whole-unit area inside a larger polygon are entirely within
// it, even when the clipped area comes out a hair below the whole number.
TEST_F(WithClipper, EntirelyWithinIgnoresRoundingNoiseOfTheClippedArea)
{
    // The fixed seed makes the 20000 parcels the same on every run.
    std::mt19937 rng(350);
    std::uniform_int_distribution<int> side(1, 40);
    std::uniform_real_distribution<double> at(0, 1000);
    // The outer corners lie near x 200000 and y 500000, where double arithmetic in the clipped
    // area can fall a little below a whole number.
    auto outer = std::make_unique<TVyPolygon>(5, true);
    for (TVyPoint p : {TVyPoint{199000.3, 499500.1}, TVyPoint{201500.7, 498900.2},
                       TVyPoint{202100.9, 501700.4}, TVyPoint{199200.6, 502300.8}})
        outer->Points().AddPoint(p);
    int failures = 0;
    for (int i = 0; i < 20000; ++i) {
        // A parallelogram spanned by integer vectors: integer area.
        const int a = side(rng), b = side(rng) - 20, c = side(rng) - 20, d = side(rng);
        // A zero determinant gives a degenerate parcel and a negative one a clockwise parcel; both
        // are skipped.
        if (a * d - b * c <= 0) continue;
        // Origins fall in 200000..201000 by 500000..501000.
        const TVyPoint o{200000 + at(rng), 500000 + at(rng)};
        auto parcel = std::make_unique<TVyPolygon>(5, true);
        for (TVyPoint p : {o, TVyPoint{o.X + a, o.Y + b}, TVyPoint{o.X + a + c, o.Y + b + d},
                           TVyPoint{o.X + c, o.Y + d}})
            parcel->Points().AddPoint(p);
        // Failures are counted rather than asserted one by one, so a single expectation reports
        // the total.
        if (!parcel->IsWithin(*outer, true)) ++failures;
    }
    EXPECT_EQ(failures, 0);
}

// Areas decided without clipping must come out as the clipper decides
// them. Random rectangles, triangles and L shapes on a small integer grid
// (shared edges, shared vertices, collinear overlaps, nesting with and
// without contact, either orientation) against a reference made of the
// clipper's common area and a brute-force test of the outlines meeting.
namespace {
using TRing = std::vector<TVyPoint>;

// Twice the signed area of triangle abc: positive when c lies left of a→b, zero when collinear.
// For (0,0), (1,0), (0,1) it gives 1*1 - 0*0 = 1. On the small integer grid the products are
// exact, so the == 0 tests below are exact too.
double Orient(const TVyPoint &a, const TVyPoint &b, const TVyPoint &c)
{
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// True for p collinear with a and b and inside their bounding box, endpoints included.
bool OnSegment(const TVyPoint &a, const TVyPoint &b, const TVyPoint &p)
{
    return Orient(a, b, p) == 0 && std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) &&
           std::min(a.Y, b.Y) <= p.Y && p.Y <= std::max(a.Y, b.Y);
}

// A proper crossing needs each segment's ends strictly on opposite sides of the other. Touching,
// end-on-segment and collinear overlap are caught by the four OnSegment checks. For example,
// (0,0)-(2,0) and (2,0)-(2,5) fail the strict test but (2,0) lies on both.
bool SegmentsMeet(const TVyPoint &a, const TVyPoint &b, const TVyPoint &c, const TVyPoint &d)
{
    const double d1 = Orient(c, d, a), d2 = Orient(c, d, b);
    const double d3 = Orient(a, b, c), d4 = Orient(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return OnSegment(c, d, a) || OnSegment(c, d, b) || OnSegment(a, b, c) || OnSegment(a, b, d);
}

// The closed outlines have a point in common.
bool OutlinesMeet(const TRing &a, const TRing &b)
{
    // Rings are stored open; the modulo joins the last vertex back to the first, and every edge
    // pair is tried.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return false;
}

// Appends the first point again to close the ring, then calls UpdateExtension once all points are
// in.
std::unique_ptr<TVyPolygon> PolygonOf(const TRing &ring)
{
    auto e = std::make_unique<TVyPolygon>(int32_t(ring.size() + 1), true);
    for (const TVyPoint &p : ring) e->Points().AddPoint(p);
    e->Points().AddPoint(ring.front());
    e->UpdateExtension();
    return e;
}

// Picks one of three shapes anchored at a grid point (x,y) in 0..10. A rectangle has sides 1..6. A
// triangle of random grid points is redrawn until it is not collinear. An L shape is a w by h box
// with a notch.
TRing RandomRing(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> at(0, 10), size(1, 6), kind(0, 2);
    TRing r;
    const double x = at(rng), y = at(rng);
    switch (kind(rng)) {
    case 0: {
        const double w = size(rng), h = size(rng);
        r = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        break;
    }
    case 1:
        do {
            r = {{x, y}, {double(at(rng)), double(at(rng))}, {double(at(rng)), double(at(rng))}};
        } while (Orient(r[0], r[1], r[2]) == 0);
        break;
    default: {
        // The + 1 makes w and h at least 2, so the notch ranges 1..w-1 and 1..h-1 are never empty.
        // For w=4, h=3, w1=2, h1=1 the ring is (x,y), (x+4,y), (x+4,y+1), (x+2,y+1), (x+2,y+3),
        // (x,y+3).
        const double w = size(rng) + 1, h = size(rng) + 1;
        const double w1 = std::uniform_int_distribution<int>(1, int(w) - 1)(rng);
        const double h1 = std::uniform_int_distribution<int>(1, int(h) - 1)(rng);
        r = {{x, y}, {x + w, y}, {x + w, y + h1}, {x + w1, y + h1}, {x + w1, y + h}, {x, y + h}};
    }
    }
    // Reverses half the rings so both orientations occur.
    if (rng() % 2) std::reverse(r.begin(), r.end());
    return r;
}

// The relation codes between two areas as the clipper and the meeting
// outlines define them (whole units of area for "entirely").
bool Expected(int code, const TVyEntity &a, const TVyEntity &b, bool meet, double common)
{
    // A shape is entirely in the other when the common area is positive and its truncated value
    // reaches the shape's own truncated area. The relative 1e-9 slack lifts a clipped 4.9999999999
    // against an own area of 5 to 5.000000005, which truncates to 5.
    auto entirely = [&](const TVyEntity &e) {
        const double own = e.Area();
        return common > 0 && std::trunc(common + 1e-9 * std::max(1.0, own)) >= std::trunc(own);
    };
    // Outlines meeting with no shared area means touching only.
    const bool crossOrTouch = !(common > 0) && meet;
    switch (code) {
    case 0:
    case 2: return common > 0;
    case 1: return entirely(a);
    case 3: return entirely(b);
    case 4: return meet || entirely(a) || entirely(b);
    case 5: return !crossOrTouch && entirely(a);
    case 6: return !crossOrTouch && entirely(b);
    case 10:
    case 13: return meet;
    case 12: return crossOrTouch;
    // Codes outside the listed set are expected to answer false.
    default: return false;
    }
}
}  // namespace

TEST(EntityRelations, AreasDecidedWithoutClippingAgreeWithTheClipper)
{
    InstallPolygonClipper();
    std::mt19937 rng(4410);
    std::vector<TRing> rings;
    for (int i = 0; i < 160; ++i) rings.push_back(RandomRing(rng));
    // Nested without contact, nested touching from inside, and a ring whose
    // common area with its host is a whole unit short of its own.
    rings.push_back({{0, 0}, {12, 0}, {12, 12}, {0, 12}});
    // The 3..5 square lies inside the 12-unit host without touching it.
    rings.push_back({{3, 3}, {5, 3}, {5, 5}, {3, 5}});
    // The 0..2 by 3..5 square touches the host's left edge x = 0 from inside.
    rings.push_back({{0, 3}, {2, 3}, {2, 5}, {0, 5}});
    rings.push_back({{0.5, 0.5}, {11.5, 0.5}, {11.5, 11.5}, {0.5, 11.5}});
    rings.push_back({{20, 0}, {30.9, 0}, {30.9, 1}, {20, 1}});
    rings.push_back({{20.01, 0.01}, {30.89, 0.01}, {30.89, 0.99}, {20.01, 0.99}});
    // nested and touching count the pairs of each kind so the test can require that the random set
    // really produces them.
    int mismatches = 0, nested = 0, touching = 0;
    for (size_t i = 0; i < rings.size(); ++i) {
        for (size_t j = 0; j < rings.size(); ++j) {
            // Entities are rebuilt for each pair from the ring, so no state carries between
            // comparisons.
            auto a = PolygonOf(rings[i]), b = PolygonOf(rings[j]);
            const bool meet = OutlinesMeet(rings[i], rings[j]);
            const double common = ClipIntersectionArea(*a, *b);
            nested += !meet && common > 0;
            touching += meet && !(common > 0);
            for (int code : {0, 1, 2, 3, 4, 5, 6, 10, 12, 13}) {
                const bool want = Expected(code, *a, *b, meet, common);
                // Every mismatch is counted, but only the first ten are reported, which keeps the
                // log short.
                if (a->SpatialRelation(*b, code) != want && ++mismatches <= 10)
                    ADD_FAILURE() << "rings " << i << " and " << j << " code " << code
                                  << " expected " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // More than 50 of each kind are required, so a generator that stops producing these cases
    // fails the test.
    EXPECT_GT(nested, 50);
    EXPECT_GT(touching, 50);
    SetIntersectionAreaFunction(nullptr);
}
