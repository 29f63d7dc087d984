/*
 * Tests the free geometry functions on TVyVector, refilling the vectors for each case through
 * Fill, whose part starts mark where each ring or line begins. Covered are area, centroid and
 * perimeter, intersection and nearest distance, clipping a ring to a box, and clipping segments
 * with a transform and callback. The growth rule of TVyPointList is also checked.
 */
#include <gtest/gtest.h>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyPointList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"

namespace {
// Fill clears the vector first so it can be reused. When no starts are given, the part list is
// left empty.
void Fill(TVyVector &v, std::initializer_list<TVyPoint> pts,
          std::initializer_list<int32_t> parts = {})
{
    v.Clear();
    for (const TVyPoint &p : pts) v.AddPoint(p);
    for (int32_t s : parts) v.Parts().Add(s);
}
}  // namespace

TEST(VectorGeometry, AreaCentroidPerimeter)
{
    TVyVector sq;
    Fill(sq, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The open form sums three edges for 3, and closing adds the edge back to the start for 4. A
    // null vector measures 0.
    EXPECT_EQ(VectorPerimeter(&sq, false), 3.0);
    EXPECT_EQ(VectorPerimeter(&sq, true), 4.0);
    EXPECT_EQ(VectorPerimeter(nullptr, true), 0.0);
    EXPECT_EQ(VectorArea(sq), 1.0);
    TVyPoint c;
    VectorCentroid(sq, true, c);
    EXPECT_DOUBLE_EQ(c.X, 0.5);
    EXPECT_DOUBLE_EQ(c.Y, 0.5);

    // A 4x4 square with a 2x2 hole turning the other way: 16 - 4.
    TVyVector holed;
    // Parts {0, 4}: points 0 to 3 form the outer ring and 4 to 7 the inner one.
    Fill(holed, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 3}, {3, 3}, {3, 1}}, {0, 4});
    EXPECT_EQ(VectorArea(holed), 12.0);
    // The same hole running the same way as the outer ring still subtracts,
    // and so does a hole stored first; an island beside it adds.
    TVyVector sameWay;
    Fill(sameWay, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}}, {0, 4});
    EXPECT_EQ(VectorArea(sameWay), 12.0);
    TVyVector holeFirst;
    Fill(holeFirst, {{1, 1}, {3, 1}, {3, 3}, {1, 3}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}, {0, 4});
    EXPECT_EQ(VectorArea(holeFirst), 12.0);
    TVyVector islands;
    Fill(islands, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {10, 0}, {11, 0}, {11, 1}, {10, 1}}, {0, 4});
    EXPECT_EQ(VectorArea(islands), 17.0);
    // A 1 cm square at TM coordinates.
    TVyVector small;
    Fill(small, {{234567.891, 456789.123},
                 {234567.901, 456789.123},
                 {234567.901, 456789.133},
                 {234567.891, 456789.133}});
    // The area 0.01 × 0.01 = 1e-4 must hold to within 1e-11, even though the coordinates are near
    // 1e5.
    EXPECT_NEAR(VectorArea(small), 1e-4, 1e-11);
    // Both rings count, each closed: 16 around the outside plus 8 around the hole.
    EXPECT_EQ(VectorPerimeter(&holed, true), 24.0);

    TVyVector empty;
    EXPECT_EQ(VectorArea(empty), 0.0);
    VectorCentroid(empty, true, c);
    EXPECT_EQ(c, (TVyPoint{0, 0}));
    TVyVector line;
    Fill(line, {{0, 0}, {2, 0}, {4, 0}});
    VectorCentroid(line, true, c);  // zero area: the mean
    EXPECT_EQ(c, (TVyPoint{2, 0}));
}

TEST(VectorGeometry, Intersections)
{
    TVyVector a, b, r;
    Fill(a, {{0, 0}, {4, 4}});
    Fill(b, {{0, 4}, {4, 0}, {8, 4}});
    EXPECT_TRUE(VectIntersect(a, b, r, false, true));
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r[0], (TVyPoint{2, 2}));

    // Touching at an end counts only with IncludeTouch.
    TVyVector t;
    Fill(t, {{4, 4}, {6, 2}});
    Fill(a, {{0, 0}, {4, 4}});
    EXPECT_FALSE(VectIntersect(a, t, r, false, true));
    EXPECT_TRUE(VectIntersect(a, t, r, true, true));
    EXPECT_EQ(r[0], (TVyPoint{4, 4}));
    // An end of one segment on the other's extension is no touch.
    TVyVector far;
    Fill(far, {{10, 0}, {10, -5}});
    // The line y = x meets x = 10 at (10, 10), which lies beyond segment a. Strict refuses that
    // point; the non-strict call below reports it.
    EXPECT_FALSE(VectIntersect(a, far, r, true, true));
    // Without Strict, the lines' crossing counts wherever it lies.
    EXPECT_TRUE(VectIntersect(a, far, r, false, false));
    EXPECT_EQ(r[0], (TVyPoint{10, 10}));

    double d;
    TVyPoint v, f;
    Fill(a, {{0, 0}, {10, 0}});
    Fill(b, {{3, 2}, {5, 7}});
    // b's start (3, 2) lies 2 above a. v gets that point on b, and f gets its foot (3, 0) on a.
    MinDistVectors(a, b, d, v, f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(v, (TVyPoint{3, 2}));
    EXPECT_EQ(f, (TVyPoint{3, 0}));
}

TEST(VectorGeometry, ClipRingToBox)
{
    TVyVector ring, out;
    Fill(ring, {{-5, 2}, {5, 2}, {5, 8}, {-5, 8}});
    ClipPolygonToRect(ring, out, {0, 0, 10, 10});
    std::vector<TVyPoint> got(out.Points(), out.Points() + out.Count());
    // The cut edge runs along x = 0, and the result repeats its first point to close the ring:
    // five points in all.
    EXPECT_EQ(got, (std::vector<TVyPoint>{{0, 2}, {5, 2}, {5, 8}, {0, 8}, {0, 2}}));

    // Wholly inside: copied as it is.
    Fill(ring, {{1, 1}, {2, 1}, {2, 2}});
    out.Clear();
    ClipPolygonToRect(ring, out, {0, 0, 10, 10});
    // Unlike the clipped case, no closing point is added here.
    EXPECT_TRUE(out.IsEqual(ring));
    // Wholly outside: nothing.
    Fill(ring, {{20, 20}, {30, 20}, {30, 30}});
    out.Clear();
    ClipPolygonToRect(ring, out, {0, 0, 10, 10});
    EXPECT_EQ(out.Count(), 0);
}

TEST(VectorGeometry, ClipSegmentsIntoParts)
{
    TVyVector line, out;
    Fill(line, {{-5, 5}, {5, 5}, {5, 20}, {-5, 20}, {-5, 6}, {15, 6}});
    std::vector<std::pair<TVyPoint, TVyPoint>> drawn;
    // Trace: (-5,5)-(5,5) gives (0,5)-(5,5), (5,5)-(5,20) gives (5,5)-(5,10), the next two
    // segments lie outside, and (-5,6)-(15,6) gives (0,6)-(10,6). Each kept piece becomes its own
    // two-point part, even when it joins the previous one. out keeps the untransformed points,
    // while the callback gets them shifted by 100.
    ClipVectorSegments(
        line, {0, 0, 10, 10}, TranslateMatrix2D(100, 0),
        [&](const TVyPoint &a, const TVyPoint &b) {
            drawn.push_back({a, b});
        },
        &out);
    ASSERT_EQ(out.Count(), 6);
    EXPECT_EQ(out.Parts().Values(), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(out[0], (TVyPoint{0, 5}));
    EXPECT_EQ(out[3], (TVyPoint{5, 10}));
    EXPECT_EQ(out[5], (TVyPoint{10, 6}));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].first, (TVyPoint{100, 5}));
}

TEST(PointList, GrowthRule)
{
    // Put(5) at capacity 2 grows count and capacity to exactly 6, and Clear keeps that capacity.
    // With growth banned, both Put past capacity and reading past the count of 1 throw.
    TVyPointList list(2);
    list.Put(5, {1, 2});
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Capacity(), 6);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 6);
    list.CanGrow = false;
    list.Add({3, 4});
    EXPECT_THROW(list.Put(6, {0, 0}), EVyVectorError);
    EXPECT_THROW(list[1], EVyVectorError);
}
