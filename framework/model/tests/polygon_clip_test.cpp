/*
 * Exercises polygon clipping on contour lists and on polygon entities. The helper Clipped builds a
 * fresh subject and clip TVyClipPolygon from point rings and runs ClipPolygons with an operation
 * code. It reports the result's area and can also report its contour count and how many contours
 * are flagged as holes. Table-driven cases check the areas of difference, intersection, xor and
 * union, and further tests cover empty inputs, unknown codes, collapsed or non-finite rings,
 * near-coincident edges and the winding-rule union. The last groups run PolygonClip on TVyPolygon
 * entities and check spatial relations through the clipper that TVyFrameworkScope installs.
 */
#include "framework/model/spatial/VyClipPolygon.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/spatial/VyPolygonClip.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/core/VyVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// With x1 < x2 and y1 < y2 the corners run counter-clockwise in a y-up frame, which UnionByWinding
// below counts as positive winding; Reversed turns the result clockwise.
TVyPointArray Square(double x1, double y1, double x2, double y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// Each ring becomes its own contour in the given order, and nothing marks a ring as a hole here;
// InnerContourIsAHoleByParity shows that ClipPolygons works that out by nesting.
void Fill(TVyClipPolygon &p, const std::vector<TVyPointArray> &rings)
{
    for (const auto &r : rings) p.Add(TVyClipContour(r));
}

// Each call builds new polygons, so one operation's result never feeds the next. The area is net
// of holes (an outer 10x10 with a 3x3 hole gives 91), and the out-pointers are written only when
// they are non-null.
double Clipped(int op, const std::vector<TVyPointArray> &s, const std::vector<TVyPointArray> &c,
               int *contours = nullptr, int *holes = nullptr)
{
    TVyClipPolygon a, b, r;
    Fill(a, s);
    Fill(b, c);
    ClipPolygons(op, a, b, r);
    if (contours) *contours = r.Count();
    if (holes) {
        *holes = 0;
        for (int i = 0; i < r.Count(); ++i) *holes += r.Hole(i);
    }
    return r.Area();
}

// Expected result areas per operation; each row keeps diff + inter equal to the subject area and
// xorA equal to uni - inter, e.g. 75 + 25 = 100 and 175 - 25 = 150 for the overlapping squares.
struct AreaCase {
    const char *name;
    std::vector<TVyPointArray> subject, clip;
    double diff, inter, xorA, uni;
};

// Areas of the four operations on inputs that river maps produce.
TEST(ClipPolygons, AreasOfTheFourOperations)
{
    const TVyPointArray unit = Square(0, 0, 10, 10);
    // Worked row: the holed subject has area 100 - 36 = 64, and the clip 6..12 covers 16 of the
    // outer square minus 4 of the hole, which is 12 inside. That gives diff 52, union 64 + 36 - 12
    // = 88 and xor 52 + 24 = 76. The self-touching ring is two 4x4 squares (32), each overlapped
    // by 2x2 of the clip.
    const std::vector<AreaCase> cases = {
        {"overlapping squares", {unit}, {Square(5, 5, 15, 15)}, 75, 25, 150, 175},
        {"disjoint boxes", {unit}, {Square(20, 20, 30, 30)}, 100, 0, 200, 200},
        {"shared edge", {unit}, {Square(10, 0, 20, 10)}, 100, 0, 200, 200},
        {"shared vertex only", {unit}, {Square(10, 10, 20, 20)}, 100, 0, 200, 200},
        {"identical", {unit}, {unit}, 0, 100, 0, 100},
        {"identical, other start and direction",
         {unit},
         {{{10, 10}, {10, 0}, {0, 0}, {0, 10}}},
         0,
         100,
         0,
         100},
        {"nested", {unit}, {Square(2, 2, 8, 8)}, 64, 36, 64, 100},
        {"collinear part of an edge", {unit}, {Square(10, 2, 14, 6)}, 100, 0, 116, 116},
        {"clip on the left edge, inside", {unit}, {Square(0, 2, 4, 6)}, 84, 16, 84, 100},
        {"triangle crossing", {unit}, {{{5, -5}, {15, 5}, {5, 15}}}, 50, 50, 100, 150},
        {"holed subject, clip in the hole",
         {unit, Square(2, 2, 8, 8)},
         {Square(3, 3, 7, 7)},
         64,
         0,
         80,
         80},
        {"holed subject, clip over the hole border",
         {unit, Square(2, 2, 8, 8)},
         {Square(6, 6, 12, 12)},
         64 - 12,
         12,
         64 - 12 + 24,
         64 + 24},
        {"zero-area ring clip", {unit}, {{{2, 2}, {8, 8}, {2, 2}}}, 100, 0, 100, 100},
        {"repeated closing vertex",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
         {Square(5, 0, 15, 10)},
         50,
         50,
         100,
         150},
        {"self-touching ring (figure of two squares at a point)",
         {{{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}}},
         {Square(2, 2, 6, 6)},
         32 - 8,
         8,
         32 - 8 + 8,
         40},
    };
    // All four operations run on the same inputs, and the failure message names the case and the
    // operation.
    for (const AreaCase &c : cases) {
        EXPECT_NEAR(Clipped(pcDiff, c.subject, c.clip), c.diff, 1e-9) << c.name << " diff";
        EXPECT_NEAR(Clipped(pcInt, c.subject, c.clip), c.inter, 1e-9) << c.name << " int";
        EXPECT_NEAR(Clipped(pcXor, c.subject, c.clip), c.xorA, 1e-9) << c.name << " xor";
        EXPECT_NEAR(Clipped(pcUnion, c.subject, c.clip), c.uni, 1e-9) << c.name << " union";
    }
}

// Empty subject or clip: the union and xor return the other side as one contour, the intersection
// is empty, and the difference keeps only the subject. n is overwritten by every call, so each
// check reads the call just before it.
TEST(ClipPolygons, EmptyInputsAndUnknownOperations)
{
    const std::vector<TVyPointArray> sq = {Square(0, 0, 10, 10)};
    int n = -1;
    EXPECT_EQ(Clipped(pcUnion, {}, sq, &n), 100);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Clipped(pcXor, {}, sq, &n), 100);
    Clipped(pcInt, sq, {}, &n);
    EXPECT_EQ(n, 0);
    Clipped(pcDiff, {}, sq, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Clipped(pcDiff, sq, {}, &n), 100);
    EXPECT_EQ(n, 1);
    Clipped(pcUnion, {}, {}, &n);
    EXPECT_EQ(n, 0);
    // Codes outside the four operations give an empty result even for identical inputs.
    for (int op : {4, 5, -1, 255}) {
        Clipped(op, sq, sq, &n);
        EXPECT_EQ(n, 0) << op;
    }
    // Rings that collapse (a point, a flat line, nothing) leave no contour.
    Clipped(pcUnion, {{{1, 1}}, {{0, 5}, {3, 5}, {9, 5}}, {}}, {}, &n);
    EXPECT_EQ(n, 0);
}

// A union with an empty clip only normalises one polygon, so the nested ring turns into a hole:
// 100 - 9 = 91.
TEST(ClipPolygons, InnerContourIsAHoleByParity)
{
    int n = 0, holes = 0;
    const double a = Clipped(pcUnion, {Square(0, 0, 10, 10), Square(3, 3, 6, 6)}, {}, &n, &holes);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(holes, 1);
    EXPECT_NEAR(a, 91, 1e-12);
    // Orientation plays no part: the same with the inner ring reversed.
    EXPECT_NEAR(Clipped(pcUnion, {Square(0, 0, 10, 10), {{3, 3}, {3, 6}, {6, 6}, {6, 3}}}, {}), 91,
                1e-12);
}

// Boxes that do not overlap: the intersection gives nothing and the difference returns the whole
// subject as one contour of area 1.
TEST(ClipPolygons, DisjointBoxesSkipTheSweep)
{
    int n = -1;
    Clipped(pcInt, {Square(0, 0, 1, 1)}, {Square(5, 5, 6, 6)}, &n);
    EXPECT_EQ(n, 0);
    EXPECT_NEAR(Clipped(pcDiff, {Square(0, 0, 1, 1)}, {Square(5, 5, 6, 6)}, &n), 1, 1e-12);
    EXPECT_EQ(n, 1);
}

// A gap of 1e-9 between the edges still yields 200 for the union and 0 for the intersection,
// within 1e-6.
TEST(ClipPolygons, EdgesWithinToleranceAreOneBundle)
{
    // The clip's left edge lies 1e-9 to the right of the subject's right edge.
    const double e = 1e-9;
    EXPECT_NEAR(Clipped(pcUnion, {Square(0, 0, 10, 10)}, {Square(10 + e, 0, 20, 10)}), 200, 1e-6);
    EXPECT_NEAR(Clipped(pcInt, {Square(0, 0, 10, 10)}, {Square(10 + e, 0, 20, 10)}), 0, 1e-6);
}

// Two clip edges and a subject edge pass through one point, whose crossings
// round to slightly different heights; the parts must still add up.
TEST(ClipPolygons, ThreeEdgesThroughOnePoint)
{
    const std::vector<TVyPointArray> s = {{{0, 0}, {4, 0}, {10, 0}, {10, 0}},
                                          {{7, 0}, {2, 4}, {0, 10}, {0, 4}}};
    const std::vector<TVyPointArray> c = {{{0, 4}, {11, 2}, {2, 2}, {2, 0}, {4, 0}, {0, 10}}};
    // The clip's area on its own comes from a union with an empty polygon, as does the subject's.
    const double sArea = Clipped(pcUnion, s, {}), cArea = Clipped(pcUnion, c, {});
    EXPECT_NEAR(sArea, 10, 1e-9);
    const double d = Clipped(pcDiff, s, c), i = Clipped(pcInt, s, c);
    const double x = Clipped(pcXor, s, c), u = Clipped(pcUnion, s, c);
    // The identities checked are diff + int = subject, xor + int = union and subject + clip = int
    // + union, so the exact area of each operation need not be known.
    EXPECT_NEAR(d + i, sArea, 1e-9);
    EXPECT_NEAR(x + i, u, 1e-9);
    EXPECT_NEAR(sArea + cArea, i + u, 1e-9);
}

// Union of two overlapping squares, checking both the result and that the inputs are untouched.
TEST(ClipPolygons, InputsStayUnchangedAndResultsAreClosedRings)
{
    TVyClipPolygon a, b, r;
    Fill(a, {Square(0, 0, 10, 10)});
    Fill(b, {Square(5, 5, 15, 15)});
    ClipPolygons(pcUnion, a, b, r);
    ASSERT_EQ(r.Count(), 1);
    // The union outline has 8 corners, (0,0),(10,0),(10,5),(15,5),(15,15),(5,15),(5,10),(0,10), so
    // a count of 8 means the first vertex is not repeated at the end.
    EXPECT_EQ(r.Contour(0).Count, 8);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a.Contour(0).Count, 4);
    EXPECT_EQ((*a.Contour(0).Points)[2].X, 10);
}

// A ring holding NaN or infinity is dropped, leaving two disjoint 10x10 squares: area 200 in 2
// contours.
TEST(ClipPolygons, NonFiniteContoursTakeNoPart)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    int n = 0;
    EXPECT_NEAR(Clipped(pcUnion, {Square(0, 0, 10, 10), {{nan, 0}, {1, 1}, {2, 0}}},
                        {{{5, 5}, {inf, 6}, {5, 7}}, Square(20, 0, 30, 10)}, &n),
                200, 1e-9);
    EXPECT_EQ(n, 2);
}

// The ring is taken by value, so the caller's array keeps its order.
TVyPointArray Reversed(TVyPointArray r)
{
    std::reverse(r.begin(), r.end());
    return r;
}

struct WindingCase {
    const char *name;
    std::vector<TVyPointArray> rings;
    double area;
    int contours, holes;
};

// The region wound round counter-clockwise more often than clockwise.
TEST(UnionByWinding, RegionsWoundPositively)
{
    const TVyPointArray unit = Square(0, 0, 10, 10);
    // Worked row: the clockwise square 5..15 x -5..5 has winding -1, so the 5x5 it shares with the
    // unit square sums to 0 and drops out, leaving 100 - 25 = 75. Nested or repeated
    // counter-clockwise rings reach winding 2 and still count once, while a ring plus its reverse
    // sums to 0 everywhere.
    const std::vector<WindingCase> cases = {
        {"one square", {unit}, 100, 1, 0},
        {"clockwise square", {Reversed(unit)}, 0, 0, 0},
        {"overlapping squares", {unit, Square(5, 5, 15, 15)}, 175, 1, 0},
        {"squares sharing an edge", {unit, Square(10, 0, 20, 10)}, 200, 1, 0},
        {"square inside a square, both counter-clockwise", {unit, Square(3, 3, 6, 6)}, 100, 1, 0},
        {"clockwise ring inside", {unit, Reversed(Square(3, 3, 6, 6))}, 91, 2, 1},
        {"one ring twice", {unit, unit}, 100, 1, 0},
        {"a ring and its reverse", {unit, Reversed(unit)}, 0, 0, 0},
        // Its left lobe runs counter-clockwise, its right one clockwise.
        {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 25, 1, 0},
        // Out along the bottom and back round a loop that runs clockwise:
        // the loop is left out, the strip and the block beside it stay.
        {"ring with a clockwise loop",
         {{{0, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 6}, {8, 6}, {8, 2}, {0, 2}}},
         24,
         1,
         0},
        {"ring round the square twice",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}},
         100,
         1,
         0},
        {"clockwise ring crossing a counter-clockwise one",
         {unit, Reversed(Square(5, -5, 15, 5))},
         75,
         1,
         0},
    };
    // Each case checks the winding union's net area, its contour count and how many of its
    // contours are holes.
    for (const WindingCase &c : cases) {
        TVyClipPolygon in, out;
        Fill(in, c.rings);
        UnionByWinding(in, out);
        int holes = 0;
        for (int i = 0; i < out.Count(); ++i) holes += out.Hole(i);
        EXPECT_NEAR(out.Area(), c.area, 1e-9) << c.name;
        EXPECT_EQ(out.Count(), c.contours) << c.name;
        EXPECT_EQ(holes, c.holes) << c.name;
    }
}

// Where every point is wound at most once the winding union is the parity
// union of the same contours.
TEST(UnionByWinding, AgreesWithParityOnSimpleInput)
{
    // The outer square is counter-clockwise around a clockwise hole, and the other two rings are
    // counter-clockwise (the quadrilateral's shoelace sum is +170), so no point has winding above
    // 1.
    const std::vector<TVyPointArray> rings = {Square(0, 0, 10, 10),
                                              Reversed(Square(2, 2, 4, 4)),
                                              Square(20, 0, 25, 30),
                                              {{40, 0}, {50, 5}, {45, 20}, {41, 3}}};
    TVyClipPolygon in, wound, parity, empty;
    Fill(in, rings);
    UnionByWinding(in, wound);
    // A union with an empty clip is the parity reference.
    ClipPolygons(pcUnion, in, empty, parity);
    EXPECT_NEAR(wound.Area(), parity.Area(), 1e-9);
    EXPECT_EQ(wound.Count(), parity.Count());
}

// Record operations on the contour list: add, insert, get, put, delete, clear and clamping.
TEST(ClipPolygonList, ContourRecordOperations)
{
    TVyClipPolygon p;
    // Add returns the new contour's index.
    EXPECT_EQ(p.Add(TVyClipContour(Square(0, 0, 1, 1))), 0);
    EXPECT_EQ(p.Add(TVyClipContour(Square(0, 0, 2, 2))), 1);
    // Insert at 0 shifts the two squares to indices 1 and 2.
    p.Insert(0, TVyClipContour({{0, 0}, {3, 0}, {3, 3}}));
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Contour(0).Count, 3);
    TVyClipContour c;
    p.GetContour(7, c);  // out of range: nothing
    EXPECT_EQ(c.Count, 0);
    // Index 2 is now the 2x2 square, whose second vertex has X = 2.
    p.GetContour(2, c);
    EXPECT_EQ((*c.Points)[1].X, 2);
    // PutContour(9) and Delete(-1) are out of range, and the count of 2 after Delete(0) shows that
    // neither removed a contour.
    p.PutContour(9, c);
    p.Delete(-1);
    p.Delete(0);
    EXPECT_EQ(p.Count(), 2);
    // A record that claims more vertices than it holds is cut to what it holds.
    TVyClipContour bad(Square(0, 0, 1, 1));
    bad.Count = 1000;
    // The list holds two contours, so this record lands at index 2.
    p.Add(bad);
    EXPECT_EQ(p.Contour(2).Count, 4);
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
}

// ---- entities

std::unique_ptr<TVyPolygon> Poly(const std::vector<TVyPointArray> &rings)
{
    // Every ring after the first starts a new part, so the rings stay separate parts of one
    // entity.
    auto e = std::make_unique<TVyPolygon>(2, true);
    for (const auto &r : rings) {
        if (e->Points().Count() > 0) e->Points().StartNewPart();
        e->Points().AddPoints(r);
    }
    return e;
}

// The union of a square with a 3x3 inner ring and a far square gives three closed polygons, one
// flagged as a hole.
TEST(PolygonClip, ResultPolygonsAreClosedAndFlagged)
{
    auto s = Poly({Square(0, 0, 10, 10), Square(3, 3, 6, 6)});
    auto c = Poly({Square(20, 20, 30, 30)});
    std::vector<std::unique_ptr<TVyEntity>> out;
    std::vector<bool> holes;
    PolygonClip(pcUnion, {s.get()}, {c.get()}, out, &holes);
    ASSERT_EQ(out.size(), 3u);
    ASSERT_EQ(holes.size(), 4u);
    int holeCount = 0;
    double area = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i]->EntityID(), idPolygon);
        const TVyVector &v = out[i]->Points();
        // Result entities repeat their first vertex at the end, so a 4-corner ring has 5 points.
        ASSERT_EQ(v.Count(), 5);
        EXPECT_EQ(v[0], v[4]);
        holeCount += holes[i];
        // Hole polygons are subtracted: 100 - 9 + 100 = 191.
        area += holes[i] ? -out[i]->Area() : out[i]->Area();
    }
    EXPECT_EQ(holeCount, 1);
    EXPECT_NEAR(area, 191, 1e-9);
    EXPECT_EQ(s->Points().Count(), 8);  // the subject is untouched

    out.clear();
    PolygonClip(pcInt, {s.get()}, {c.get()}, out);
    EXPECT_TRUE(out.empty());
    // The shapes are disjoint, so the intersection is empty, and pcSplit also gives nothing here.
    PolygonClip(pcSplit, {s.get()}, {c.get()}, out);
    EXPECT_TRUE(out.empty());
}

// ---- spatial relations through the installed clipper

class Relations : public ::testing::Test {
protected:
    // The scope sets up the framework. TearDown clears the installed function so that later tests
    // do not see it.
    TVyFrameworkScope scope;
    void TearDown() override { SetIntersectionAreaFunction(nullptr); }
};

TEST_F(Relations, StartupInstallsTheClipper)
{
    EXPECT_EQ(IntersectionAreaFunction(), &ClipIntersectionArea);
}

TEST_F(Relations, BetweenTwoPolygons)
{
    auto big = Poly({Square(0, 0, 10, 10)});
    auto inner = Poly({Square(2, 2, 5, 5)});
    auto crossing = Poly({Square(5, 5, 15, 15)});
    auto touching = Poly({Square(10, 0, 20, 10)});
    auto corner = Poly({Square(10, 10, 20, 20)});
    auto far = Poly({Square(50, 50, 60, 60)});
    // The hole runs the other way round, as stored holes do.
    auto holed = Poly({Square(0, 0, 10, 10), {{2, 2}, {2, 8}, {8, 8}, {8, 2}}});
    auto inHole = Poly({Square(3, 3, 7, 7)});
    auto triangle = Poly({{{1, 1}, {4, 1}, {1, 4}}});
    struct Case {
        const char *name;
        TVyEntity *a;
        TVyEntity *b;
        int code;
        bool expected;
    };
    // Each row gives a relation code and the result expected for a against b. The names state what
    // a code tests; for example code 1 holds for inner within big but not the other way round, and
    // code 3 is its reverse.
    const std::vector<Case> cases = {
        {"nested partly within", inner.get(), big.get(), 0, true},
        {"nested entirely within", inner.get(), big.get(), 1, true},
        {"container not within", big.get(), inner.get(), 1, false},
        {"contains (code 3)", big.get(), inner.get(), 3, true},
        {"contains reversed", inner.get(), big.get(), 3, false},
        {"triangle within", triangle.get(), big.get(), 1, true},
        {"crossing partly within", crossing.get(), big.get(), 0, true},
        {"crossing not entirely", crossing.get(), big.get(), 1, false},
        {"crossing intersects", crossing.get(), big.get(), 4, true},
        {"crossing cross-or-touch", crossing.get(), big.get(), 12, false},
        {"touching edge not within", touching.get(), big.get(), 0, false},
        {"touching edge touches", touching.get(), big.get(), 12, true},
        {"touching intersects or touches", touching.get(), big.get(), 13, true},
        {"corner touches", corner.get(), big.get(), 12, true},
        {"disjoint not within", far.get(), big.get(), 0, false},
        {"disjoint no intersection", far.get(), big.get(), 4, false},
        {"disjoint no touch", far.get(), big.get(), 13, false},
        {"in the hole: not within", inHole.get(), holed.get(), 0, false},
        {"in the hole: not contained", inHole.get(), holed.get(), 5, false},
        {"in the hole: no intersection", holed.get(), inHole.get(), 4, false},
        {"holed within the full square", holed.get(), big.get(), 1, true},
        {"full square within the holed one", big.get(), holed.get(), 1, false},
        {"inside, clear of the outline (code 5)", inner.get(), big.get(), 5, true},
        {"contains, clear of the outline (code 6)", big.get(), inner.get(), 6, true},
        {"crossing is not code 5", crossing.get(), big.get(), 5, false},
        {"nested is within (code 2 reversed)", big.get(), inner.get(), 2, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.a->SpatialRelation(*c.b, c.code), c.expected) << c.name << " code " << c.code;
}

// Translate leaves a pending transform; the moved square sits at 102..105, so it is neither within
// nor overlapping, which shows that both the relation and ClipIntersectionArea use the moved
// coordinates.
TEST_F(Relations, PendingMatrixIsHonoured)
{
    auto big = Poly({Square(0, 0, 10, 10)});
    auto moved = Poly({Square(2, 2, 5, 5)});
    moved->Translate(100, 0);
    EXPECT_FALSE(moved->SpatialRelation(*big, 0));
    EXPECT_NEAR(ClipIntersectionArea(*moved, *big), 0, 1e-12);
}

}  // namespace
