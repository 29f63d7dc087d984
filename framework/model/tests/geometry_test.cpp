#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/model/core/VyGeometry.h"

TEST(Geometry, BoxConstructionAndRelations)
{
    // Boxes that touch along an edge intersect in that edge.
    const TVyRect touch = IntersectRect2D({0, 0, 1, 1}, {1, 0, 2, 1});
    EXPECT_EQ(touch, (TVyRect{1, 0, 1, 1}));
    EXPECT_FALSE(IsNullRect2D(touch));
    EXPECT_TRUE(IsNullRect2D(IntersectRect2D({0, 0, 1, 1}, {2, 2, 3, 3})));
    EXPECT_EQ(ReorderRect2D({5, 3, 5, 1}), (TVyRect{5, 1, 5, 3}));
    EXPECT_EQ(ReorderRect2D({4, 0, 2, 1}), (TVyRect{2, 0, 4, 1}));
    EXPECT_EQ(UnionRect2D({2, 2, 0, 0}, {1, 1, 3, 5}), (TVyRect{0, 0, 3, 5}));
    EXPECT_FALSE(IsNullRect2D(EmptyRect));
    TVyRect r = EmptyRect;
    ExtendRect2D(r, {1, 2, 3, 4});
    EXPECT_EQ(r, (TVyRect{1, 2, 3, 4}));
    EXPECT_EQ(ReorderRect({10, 20, 0, 5}), (TRect{0, 5, 10, 20}));

    EXPECT_EQ(OutCode2D({-1, 5}, {0, 0, 1, 1}), 1 | 8);
    EXPECT_EQ(OutCode2D({2, -1}, {0, 0, 1, 1}), 4 | 2);
    EXPECT_TRUE(PointInRect2D({1, 1}, {0, 0, 1, 1}));  // on the edge is inside
    EXPECT_TRUE(RectsOverlap2D({-1, -1, 2, 2}, {0, 0, 1, 1}));
    EXPECT_FALSE(RectsOverlap2D({2, 0, 3, 1}, {0, 0, 1, 1}));
    EXPECT_TRUE(RectInRect2D({0.2, 0.2, 0.5, 0.5}, {0, 0, 1, 1}));
}

TEST(Geometry, FuzzyTestsAndAngles)
{
    EXPECT_TRUE(FuzzEqualPoint2D({0, 0}, {5e-7, 0}));
    EXPECT_FALSE(FuzzEqualPoint2D({0, 0}, {2e-6, 0}));
    EXPECT_EQ(SnapToZero(-9e-7), 0.0);
    EXPECT_EQ(Angle2D({0, 0}, {0, -2}), -M_PI / 2);
    EXPECT_EQ(Angle2D({0, 0}, {-1, 0}), M_PI);
    EXPECT_EQ(Angle2D({3, 3}, {3, 3}), 0.0);
    EXPECT_EQ(OrthoPoint({0, 0}, {2, 2}), (TVyPoint{0, 2}));  // ties go vertical
    EXPECT_EQ(OrthoPoint({0, 0}, {3, 2}), (TVyPoint{3, 0}));
    EXPECT_EQ(PerpendPoint({1, 5}, {0, 0}, {4, 0}), (TVyPoint{1, 0}));
    EXPECT_EQ(PerpendPoint({1, 5}, {2, 2}, {2, 2}), (TVyPoint{2, 2}));
    double d = -1;
    EXPECT_TRUE(PointSegmentDistance({1, 3}, {0, 0}, {4, 0}, d));
    EXPECT_DOUBLE_EQ(d, 3.0);
    EXPECT_FALSE(PointSegmentDistance({5, 3}, {0, 0}, {4, 0}, d));
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {1, 1}), 1);
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {2, 0}), 0);
    EXPECT_TRUE(IsPointNear2D({0, 0}, {1, 1}, d, 1.0));
    EXPECT_DOUBLE_EQ(d, std::sqrt(2.0));
}

TEST(Geometry, Visibility)
{
    const TVyRect view{0, 0, 1000, 1000};
    EXPECT_EQ(BoxSizePermille({0, 0, 4.5, 1}, view), 4);  // 4.5 rounds half-even to 4
    EXPECT_EQ(BoxSizePermille({0, 0, 5.5, 1}, view), 6);
    EXPECT_EQ(BoxSizePermille({0, 0, 1, 1}, {0, 0, 0, 0}), 0);
    EXPECT_EQ(BoxSizePermille({0, 0, 1e300, 1}, {0, 0, 1e-300, 1}), 1000);
    EXPECT_TRUE(IsBoxVisible({5, 5, 5, 5}, view, 5));  // a single point inside
    EXPECT_FALSE(IsBoxVisible({0, 0, 1, 1}, view, 5));
    EXPECT_TRUE(IsBoxVisible({0, 0, 10, 1}, view, 5));
    EXPECT_FALSE(IsBoxVisible({2000, 0, 3000, 1000}, view, 0));
}

TEST(Geometry, Matrices)
{
    EXPECT_EQ(BuildTransformMatrix2D(1, 1, 0, 0, 0, {7, 8}), IdentityMatrix);
    const TVyMatrix rot = RotateMatrix2D(M_PI / 2, {1, 1});
    const TVyPoint p = TransformPoint2D({2, 1}, rot);
    EXPECT_NEAR(p.X, 1.0, 1e-12);
    EXPECT_NEAR(p.Y, 2.0, 1e-12);
    // T x R x S: scale about the centre first, then rotate, then translate.
    const TVyMatrix m = BuildTransformMatrix2D(2, 2, M_PI / 2, 10, 0, {0, 0});
    const TVyPoint q = TransformPoint2D({1, 0}, m);
    EXPECT_NEAR(q.X, 10.0, 1e-12);
    EXPECT_NEAR(q.Y, 2.0, 1e-12);
    EXPECT_EQ(MultiplyMatrix(IdentityMatrix, m), m);
    EXPECT_EQ(TransformPoint2D({1, 2}, MirrorMatrix2D()), (TVyPoint{1, -2}));
    const TVyRect bb = TransformBoundingBox({0, 0, 2, 1}, RotateMatrix2D(M_PI, {0, 0}));
    EXPECT_NEAR(bb.X1, -2, 1e-12);
    EXPECT_NEAR(bb.Y2, 0, 1e-12);
    EXPECT_LE(bb.X1, bb.X2);
}

struct ClipCase {
    TVyPoint a, b;
    int result;
    TVyPoint ea, eb;
};

TEST(Geometry, LiangBarskyClipping)
{
    const TVyRect box{0, 0, 10, 10};
    const ClipCase cases[] = {
        {{1, 1}, {9, 9}, csInside, {1, 1}, {9, 9}},
        {{-5, 5}, {15, 5}, csStartMoved | csEndMoved, {0, 5}, {10, 5}},
        {{5, 5}, {5, 20}, csEndMoved, {5, 5}, {5, 10}},
        {{5, -10}, {5, 5}, csStartMoved, {5, 0}, {5, 5}},
        {{-5, -5}, {-1, 20}, csOutside, {-5, -5}, {-1, 20}},
        {{11, 11}, {11, 11}, csOutside, {11, 11}, {11, 11}},
        {{3, 3}, {3, 3}, csInside, {3, 3}, {3, 3}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ClipCase &c = cases[i];
        TVyPoint a = c.a, b = c.b;
        EXPECT_EQ(ClipSegment2D(box, a, b), c.result) << "case " << i;
        EXPECT_EQ(a, c.ea) << "case " << i;
        EXPECT_EQ(b, c.eb) << "case " << i;
    }
    // Only the X edges, then only the Y edges.
    TVyPoint a{-5, 20}, b{5, 20};
    EXPECT_EQ(ClipSegmentX(box, a, b), csStartMoved);
    EXPECT_EQ(a, (TVyPoint{0, 20}));
    a = {-5, 20}, b = {5, 20};
    EXPECT_EQ(ClipSegmentY(box, a, b), csOutside);
}

struct IntersectCase {
    TVyPoint p1, p2, q1, q2;
    uint16_t code;
    TVyPoint i;
};

TEST(Geometry, SegmentIntersectionCodes)
{
    const IntersectCase cases[] = {
        // A cross inside both segments; Q runs right-to-left of P.
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, siInsideQ | siInsideP, {1, 1}},
        // Touching at Q1 and at P2.
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, siAtQ1 | siAtP2, {1, 1}},
        // The lines meet beyond the end of P and before the start of Q.
        {{0, 0}, {1, 0}, {3, 1}, {3, 2}, siBeforeQ1 | siBeyondP2, {3, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const IntersectCase &c = cases[i];
        TVyPoint at{};
        const uint16_t code = SegmentIntersection2D(c.p1, c.p2, c.q1, c.q2, at);
        EXPECT_EQ(code & ~(siQSideLeft | siQSideRight | siPSideLeft | siPSideRight), c.code)
            << "case " << i << " code " << std::hex << code;
        EXPECT_NEAR(at.X, c.i.X, 1e-12);
        EXPECT_NEAR(at.Y, c.i.Y, 1e-12);
    }
    TVyPoint untouched{42, 42};
    // Collinear overlapping segments: 0x4000 and no intersection point.
    EXPECT_EQ(SegmentIntersection2D({0, 0}, {2, 0}, {1, 0}, {3, 0}, untouched), siParallel);
    EXPECT_EQ(untouched, (TVyPoint{42, 42}));
    // Parallel lines apart: the side of P's line on which Q lies.
    const uint16_t above = SegmentIntersection2D({0, 0}, {2, 0}, {0, 1}, {2, 1}, untouched);
    const uint16_t below = SegmentIntersection2D({0, 0}, {2, 0}, {0, -1}, {2, -1}, untouched);
    EXPECT_TRUE(above & siParallel);
    EXPECT_TRUE(below & siParallel);
    EXPECT_NE(above, below);
    // Side bits: g = dP.Y*(P1.X-Q1.X) + dP.X*(Q1.Y-P1.Y).
    TVyPoint at;
    EXPECT_TRUE(SegmentIntersection2D({0, 0}, {2, 0}, {1, 1}, {1, -1}, at) & siQSideLeft);
    EXPECT_TRUE(SegmentIntersection2D({0, 0}, {2, 0}, {1, -1}, {1, 1}, at) & siQSideRight);
}

// The extent update compares each side on its own: a point only moves a side
// it lies strictly beyond, so a NaN coordinate and a zero of the other sign
// leave the side as it is, and a NaN side stays NaN.
TEST(Geometry, ExtendRectByPointSideBySide)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        TVyRect start;
        TVyPoint p;
        TVyRect expected;
    };
    const Case cases[] = {
        {EmptyRect, {3, -4}, {3, -4, 3, -4}},
        {{0, 0, 1, 1}, {0.5, 0.5}, {0, 0, 1, 1}},
        {{0, 0, 1, 1}, {-2, 5}, {-2, 0, 1, 5}},
        {{0, 0, 1, 1}, {7, -3}, {0, -3, 7, 1}},
        {{0, 0, 1, 1}, {nan, 2}, {0, 0, 1, 2}},
        {{0, 0, 1, 1}, {-1, nan}, {-1, 0, 1, 1}},
        {EmptyRect, {nan, nan}, EmptyRect},
        {{nan, 0, nan, 1}, {5, 5}, {nan, 0, nan, 5}},
        {{0.0, 0.0, 0.0, 0.0}, {-0.0, -0.0}, {0.0, 0.0, 0.0, 0.0}},
        {{-0.0, -0.0, -0.0, -0.0}, {0.0, 0.0}, {-0.0, -0.0, -0.0, -0.0}},
        // Beyond the empty box's +-1e100 a point moves only the sides it passes.
        {EmptyRect, {-1e300, 1e300}, {-1e300, 1e100, -1e100, 1e300}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TVyRect r = cases[i].start;
        ExtendRectByPoint2D(r, cases[i].p);
        const double got[] = {r.X1, r.Y1, r.X2, r.Y2};
        const double want[] = {cases[i].expected.X1, cases[i].expected.Y1, cases[i].expected.X2,
                               cases[i].expected.Y2};
        for (int k = 0; k < 4; ++k) {
            // Bit patterns, so that NaN and the sign of zero count.
            EXPECT_EQ(std::bit_cast<uint64_t>(got[k]), std::bit_cast<uint64_t>(want[k]))
                << "case " << i << " side " << k << ": " << got[k] << " != " << want[k];
        }
    }
}
